#pragma once
// TN_RECORD(Type, field...) declares the serialized fields of a plain struct once.
// Place it at namespace scope right after the struct, in the struct's own namespace
// (global or any other; for a nested struct, TN_RECORD(Outer::Inner, ...) after Outer):
// it defines a free function that serializers find by argument-dependent lookup, so no
// traits entry inside namespace tn is needed.
//
//   struct Inner { int x = 0; std::string s; };
//   TN_RECORD(Inner, x, s)
//
// Fields are visited in the order listed, which should be declaration order.
#include <type_traits>

// Repeated rescans let TN_FOR_EACH walk well over 64 arguments without one macro per count.
#define TN_RECORD_EXPAND(...) TN_RECORD_EXPAND4(TN_RECORD_EXPAND4(__VA_ARGS__))
#define TN_RECORD_EXPAND4(...) TN_RECORD_EXPAND3(TN_RECORD_EXPAND3(TN_RECORD_EXPAND3(TN_RECORD_EXPAND3(__VA_ARGS__))))
#define TN_RECORD_EXPAND3(...) TN_RECORD_EXPAND2(TN_RECORD_EXPAND2(TN_RECORD_EXPAND2(TN_RECORD_EXPAND2(__VA_ARGS__))))
#define TN_RECORD_EXPAND2(...) TN_RECORD_EXPAND1(TN_RECORD_EXPAND1(TN_RECORD_EXPAND1(TN_RECORD_EXPAND1(__VA_ARGS__))))
#define TN_RECORD_EXPAND1(...) __VA_ARGS__
#define TN_RECORD_PARENS ()
#define TN_FOR_EACH(macro, ...) __VA_OPT__(TN_RECORD_EXPAND(TN_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define TN_FOR_EACH_STEP(macro, first, ...) macro(first) __VA_OPT__(TN_FOR_EACH_AGAIN TN_RECORD_PARENS(macro, __VA_ARGS__))
#define TN_FOR_EACH_AGAIN() TN_FOR_EACH_STEP

#define TN_RECORD_VISIT_FIELD(field) visit(#field, record.field);

#define TN_RECORD(Type, ...)                                                                    \
    template <typename TnRecordSelf, typename TnRecordVisitor>                                  \
        requires std::is_same_v<std::remove_const_t<TnRecordSelf>, Type>                        \
    inline void TnVisitRecord(TnRecordSelf& record, TnRecordVisitor&& visit) {                  \
        static_cast<void>(record), static_cast<void>(visit); /* a record may list no fields */ \
        TN_FOR_EACH(TN_RECORD_VISIT_FIELD, __VA_ARGS__)                                         \
    }

namespace tn {

// Accepts any field; only used to ask whether a type was declared with TN_RECORD.
struct RecordProbe {
    template <typename F> void operator()(const char*, F&) const {}
};

template <typename T>
concept RecordType = requires(T& record) { TnVisitRecord(record, RecordProbe{}); };

} // namespace tn
