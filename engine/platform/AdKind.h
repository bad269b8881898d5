#pragma once
// The two kinds of full-screen advertisement.
namespace tn {

enum class AdKind { Interstitial = 0, Rewarded = 1 };

inline const char* AdKindName(AdKind kind) { return kind == AdKind::Rewarded ? "Rewarded" : "Interstitial"; }

} // namespace tn
