/*
 * Composes looping tunes from a style and renders them into a Synth. A style lists sections of
 * chords; for each section Compose draws rhythms and melodic moves, has MusicPhrase turn them into
 * eight bars, twice, and lays tune, pads, bass, accompaniment and percussion over them bar by bar.
 * Musical choices come from one generator seeded by the style, so a style gives the same piece
 * again, and an added or removed draw changes what follows. Each section must have at least eight
 * chords.
 */
#include "Music.h"

#include "core/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Semitones of the major scale above its tonic, indexed by scale degree 0 to 6.
constexpr int kMusicScale[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMusicBarSteps = 8;  // eighth notes in a 4/4 bar

using MusicPartials = std::vector<Synth::Partial>;

// One note of the tune, in scale steps above the tonic.
struct MusicNote {
    int step = 0;       // eighth-note position in the bar
    int length = 2;     // in eighths
    int degree = 0;     // scale steps above the tonic (may be negative)
    double velocity = 1;
};

using MusicBar = std::vector<MusicNote>;

// Rhythms of a bar: (onset, length) in eighths.
struct MusicRhythm {
    std::vector<std::pair<int, int>> notes;
};

// Onsets rise and each rhythm ends at step 8, so notes neither overlap nor spill into the next
// bar. Compose picks by index from the whole list, so adding, removing or reordering entries
// changes the existing tunes.
const std::vector<MusicRhythm>& MusicCalmRhythms() {
    static const std::vector<MusicRhythm> r = {
        {{{0, 2}, {2, 2}, {4, 4}}},
        {{{0, 3}, {3, 1}, {4, 4}}},
        {{{0, 4}, {4, 2}, {6, 2}}},
        {{{0, 6}, {6, 1}, {7, 1}}},
        {{{0, 2}, {2, 2}, {4, 2}, {6, 2}}},
        {{{0, 3}, {3, 3}, {6, 2}}},
        {{{2, 2}, {4, 4}}},
    };
    return r;
}

const std::vector<MusicRhythm>& MusicLivelyRhythms() {
    static const std::vector<MusicRhythm> r = {
        {{{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}}},
        {{{0, 1}, {1, 1}, {2, 2}, {4, 3}, {7, 1}}},
        {{{1, 1}, {2, 2}, {4, 2}, {6, 1}, {7, 1}}},
        {{{0, 2}, {2, 2}, {4, 2}, {6, 2}}},
        {{{0, 3}, {3, 3}, {6, 2}}},
        {{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 4}}},
        {{{0, 2}, {3, 1}, {4, 2}, {6, 1}, {7, 1}}},
    };
    return r;
}

int MusicMidiOfDegree(int tonic, int degree) {
    // Rounds down and not toward zero, so degrees below the tonic work: -1 gives octave -1 and
    // index 6, that is -12 + 11, one semitone under the tonic. Truncation would give index -1.
    const int octave = static_cast<int>(std::floor(degree / 7.0));
    return tonic + 12 * octave + kMusicScale[degree - 7 * octave];
}

// In C++ the remainder of a negative number is negative; -2 has to become 5 here.
int MusicMod7(int d) { return ((d % 7) + 7) % 7; }

// Scale degrees (0..6) the tune may rest on over a chord.
std::vector<int> MusicChordTones(const Music::Chord& c) {
    if (c.borrowed) return {3, 0};  // the flat sixth is left to the pads
    // Root, third and fifth, folded into one octave: for degree 4 that is 4, 6 and 8, which
    // becomes 1. A seventh is not offered as a resting note even when the chord has one.
    return {MusicMod7(c.degree), MusicMod7(c.degree + 2), MusicMod7(c.degree + 4)};
}

// Semitones above the tonic of the chord's notes, root first.
std::vector<int> MusicChordPitches(const Music::Chord& c) {
    // A minor chord on the fourth. Its 8 is not in the major scale, so it cannot be built from
    // scale degrees like the others.
    if (c.borrowed) return {5, 8, 12};
    std::vector<int> p;
    for (int k = 0; k < (c.seventh ? 4 : 3); ++k) {
        const int d = c.degree + 2 * k;
        // Stacks every other scale degree and adds an octave once past the seventh. Degree 5 with
        // a seventh takes degrees 5, 7, 9 and 11, giving 9, 12, 16 and 19 semitones.
        p.push_back(kMusicScale[d % 7] + 12 * (d / 7));
    }
    return p;
}

bool MusicIsChordTone(int degree, const Music::Chord& c) {
    const std::vector<int> tones = MusicChordTones(c);
    return std::find(tones.begin(), tones.end(), MusicMod7(degree)) != tones.end();
}

// The chord tone nearest `degree`, preferring the side of `direction` on a tie.
int MusicNearestChordTone(int degree, const Music::Chord& c, int direction, int low, int high) {
    // Searches outward one scale step at a time, so the first hit is the nearest. The side of
    // `direction` is tried first at each distance, which settles ties.
    for (int d = 0; d < 7; ++d) {
        const int first = direction >= 0 ? degree + d : degree - d;
        const int second = direction >= 0 ? degree - d : degree + d;
        for (int cand : {first, second})
            if (cand >= low && cand <= high && MusicIsChordTone(cand, c)) return cand;
    }
    // Reached when no chord tone lies within reach inside the range; the note then stays off the
    // chord but still in range.
    return std::clamp(degree, low, high);
}

int MusicPickMove(tn::Rng& rng, int bias) {
    // Mostly steps, some skips; `bias` leans the walk up (+) or down (-).
    static const int moves[] = {-3, -2, -1, -1, -1, 0, 1, 1, 1, 2, 3};
    // The bound must match the number of moves in the table. Ups and downs are balanced there,
    // five of each and one standstill; the bias turns about a third of the wrong-way moves around,
    // so with a bias above 0 roughly 61% go up and 30% down.
    int m = moves[rng.Range(0, 11)];
    if (bias > 0 && m < 0 && rng.Value() < 0.35f) m = -m;
    if (bias < 0 && m > 0 && rng.Value() < 0.35f) m = -m;
    return m;
}

// Pitches for a rhythm over a chord: moves from `previous`, strong beats snapped to chord tones.
MusicBar MusicFitBar(const MusicRhythm& rhythm, const std::vector<int>& moves, const Music::Chord& chord, int previous,
                     int low, int high) {
    MusicBar bar;
    int p = previous;
    for (size_t i = 0; i < rhythm.notes.size(); ++i) {
        const auto [onset, length] = rhythm.notes[i];
        // Moves wrap round when the rhythm has more notes than the list. The list must not be
        // empty, or the remainder would divide by zero.
        int move = moves[i % moves.size()];
        int cand = p + move;
        if (cand > high || cand < low) cand = p - move;  // turn back at the edge of the range
        // Turning back can itself overshoot the other edge when the range is narrow or `previous`
        // lies outside it. Normally it is enough: from 12 with a move of +3 and a top of 13, the
        // note goes to 9.
        cand = std::clamp(cand, low, high);
        // Over the borrowed chord every note is a chord tone: the scale's own sixth would clash.
        const bool strong = onset == 0 || onset == 4 || length >= 3 || chord.borrowed;
        // Passing the move as the direction lets a tie go the way the tune was already heading.
        if (strong) cand = MusicNearestChordTone(cand, chord, move, low, high);
        bar.push_back({onset, length, cand, onset == 0 ? 1.0 : onset % 2 == 0 ? 0.85 : 0.72});
        // The next move starts from the snapped pitch, so the line that sounds is the one that
        // gets continued.
        p = cand;
    }
    return bar;
}

std::vector<int> MusicMoves(tn::Rng& rng, size_t count, int bias) {
    std::vector<int> m;
    for (size_t i = 0; i < count; ++i) m.push_back(MusicPickMove(rng, bias));
    return m;
}

// The eight bars of one pass of a section. `motif` rhythms carry the section's character;
// `variant` > 0 re-rolls some bars and ornaments others.
std::vector<MusicBar> MusicPhrase(tn::Rng& rng, const Music::Style& style, const Music::Section& section,
                                  const std::vector<int>& rhythmPicks, const std::vector<std::vector<int>>& motifMoves,
                                  int start, int variant) {
    const auto& bank = style.lively ? MusicLivelyRhythms() : MusicCalmRhythms();
    const int low = style.melodyLow, high = style.melodyHigh;
    std::vector<MusicBar> bars;
    // The walk goes on from where the previous phrase ended, so there is no leap at the seam.
    int p = start;
    for (int b = 0; b < 8; ++b) {
        const Music::Chord& chord = section.chords[static_cast<size_t>(b)];
        MusicBar bar;
        if (b == 7) {
            // The phrase breathes: a long note on a chord tone, toward the tonic when the chord allows.
            const int target = MusicNearestChordTone(p, chord, p > (low + high) / 2 ? -1 : 1, low, high);
            // Even variants hold one note and leave the last two eighths silent. Odd ones lean on
            // a chord tone at or above the next step and then settle on the target, filling the
            // bar with 2 + 6 eighths.
            if (variant % 2 == 0)
                bar = {{0, 6, target, 0.95}};
            else
                bar = {{0, 2, MusicNearestChordTone(p + 1, chord, 1, low, high), 0.9}, {2, 6, target, 0.85}};
        } else {
            // Bars 1-2 state the motif, 3-4 repeat its rhythm and shape over the next chords, 5-6
            // answer, 7 returns to the motif's rhythm.
            const int slot = b < 4 ? b % 2 : b < 6 ? 2 + b % 2 : 0;
            // For bars 0 to 6 the slot runs 0, 1, 0, 1, 2, 3, 0, so four picks and four lists of
            // moves are needed.
            const MusicRhythm& rhythm = bank[static_cast<size_t>(rhythmPicks[static_cast<size_t>(slot)])];
            std::vector<int> moves = motifMoves[static_cast<size_t>(slot)];
            // Only the pitches are drawn anew; the rhythm stays, which keeps the motif
            // recognisable. With variant 0 the condition stops before the draw, so a plain pass
            // uses no random numbers here.
            if (variant > 0 && rng.Value() < 0.5f) moves = MusicMoves(rng, rhythm.notes.size(), 0);
            bar = MusicFitBar(rhythm, moves, chord, p, low, high);
            if (variant > 0 && bar.size() > 1 && rng.Value() < 0.3f) {
                // An ornament: a long note split into a neighbour and its return.
                for (size_t i = 0; i < bar.size(); ++i)
                    if (bar[i].length >= 2 && bar[i].step % 2 == 0) {
                        // Copied before the original is shortened, because the copy becomes the
                        // main note. A note of length 4 at step 4 on degree 5 turns into a single
                        // eighth on degree 6, then degree 5 at step 5 for the other 3 eighths.
                        MusicNote second = bar[i];
                        bar[i].length = 1;
                        second.step += 1;
                        second.length -= 1;
                        second.velocity *= 0.8;
                        // At the top of the range there is no upper neighbour, so the note simply
                        // repeats.
                        bar[i].degree = std::min(high, bar[i].degree + 1);
                        bar.insert(bar.begin() + static_cast<long>(i) + 1, second);
                        // One ornament a bar is enough, and leaving at once also keeps the loop
                        // from splitting the note just inserted.
                        break;
                    }
            }
        }
        if (!bar.empty()) p = bar.back().degree;
        bars.push_back(std::move(bar));
    }
    return bars;
}

// Instruments.

MusicPartials MusicBoxPartials() { return {{1, 1.0, 0.9}, {2, 0.22, 0.35}, {3, 0.08, 0.18}, {5.4, 0.04, 0.08}}; }
MusicPartials MarimbaPartials() { return {{1, 1.0, 0.42}, {3.93, 0.28, 0.07}, {9.2, 0.06, 0.025}, {2, 0.06, 0.2}}; }
MusicPartials KeysPartials() { return {{1, 1.0, 0.6}, {2, 0.35, 0.3}, {3, 0.1, 0.15}}; }
MusicPartials BassPartials() { return {{1, 1.0, 0.7}, {2, 0.3, 0.35}, {3, 0.06, 0.2}}; }
MusicPartials WoodPartials() { return {{1, 1.0, 0.025}, {2.27, 0.45, 0.015}, {4.1, 0.15, 0.008}}; }

// The thump comes from the pitch dropping from 95 to 44 within 0.08 s, faster than the sound
// itself fades.
void MusicKick(Synth& s, double t, double gain) {
    Synth::ToneShape kick;
    kick.attack = 0.002;
    kick.decay = 0.09;
    kick.release = 0.03;
    kick.glideTo = 44;
    kick.glideTime = 0.08;
    s.Tone(t, 0.3, 95, gain, kick);
}

void MusicShaker(Synth& s, double t, double gain, uint32_t seed) {
    s.BandNoise(t, 0.07, gain, 0.006, 0.025, 7000, 6000, 1.2, seed);
}

void MusicBrush(Synth& s, double t, double gain, uint32_t seed) {
    s.BandNoise(t, 0.22, gain, 0.004, 0.07, 4500, 3000, 0.7, seed);
}

void MusicWood(Synth& s, double t, double gain, double freq, uint32_t seed) {
    s.Strike(t, 0.08, freq, gain, WoodPartials(), 0.0008);
    // A very short burst at a quarter of the gain gives the struck tone its click.
    s.Noise(t, 0.012, gain * 0.25, 0.0005, 0.004, 0.4, true, seed);
}

} // namespace

Music::Style Music::Lobby() {
    Style s;
    s.seed = 0x10BB7;
    s.bpm = 88;
    s.tonic = 65;  // F major: warm and homey
    // The range is in scale steps, not semitones: 2 to 13 above a tonic of 65 reaches from MIDI
    // note 69 to 88.
    s.melodyLow = 2;
    s.melodyHigh = 13;
    s.lead = Lead::MusicBox;
    s.lively = false;
    s.reverb = 0.32;
    const Chord I{0, true}, ii{1, true}, iii{2}, IV{3, true}, V{4}, vi{5, true}, iv{3, false, true};
    // The names matter: Compose stores the motif of "A" and brings it back in "A'", so renaming
    // either changes the tune. The last number is the energy. 0 leaves the first pass nearly bare,
    // 1 plays lightly, and 2 brings the full drums and a doubled tune on the repeat.
    s.sections = {
        {"A", {I, vi, IV, V, I, iii, IV, V}, 1},
        {"B", {IV, V, iii, vi, ii, V, I, V}, 2},
        {"A'", {I, vi, IV, V, I, iii, IV, V}, 2},
        {"C", {vi, IV, I, V, vi, IV, iv, V}, 0},
    };
    return s;
}

Music::Style Music::InGame() {
    Style s;
    s.seed = 0x1A6A3E;
    s.bpm = 112;
    s.tonic = 60;  // C major: light
    // 7 to 18 steps above 60 is MIDI note 72 to 91, a little higher than the lobby's tune.
    s.melodyLow = 7;
    s.melodyHigh = 18;
    s.lead = Lead::Marimba;
    s.lively = true;
    s.reverb = 0.22;
    const Chord I{0}, ii{1, true}, iii{2}, IV{3, true}, V{4}, vi{5, true};
    s.sections = {
        {"A", {I, V, vi, IV, I, V, IV, V}, 1},
        {"B", {vi, IV, I, V, vi, IV, ii, V}, 2},
        {"A'", {I, V, vi, IV, I, V, IV, V}, 2},
        {"C", {IV, V, iii, vi, ii, V, IV, V}, 0},
    };
    return s;
}

double Music::Length(const Style& style) {
    const double bar = 4 * 60.0 / style.bpm;
    double bars = 0;
    // Sections are played twice, hence the factor 2. Four sections of eight chords make 64 bars,
    // about 174.5 s at 88 beats a minute and 137.1 s at 112. Compose writes eight bars a pass
    // whatever the number of chords, so other sizes would put this length out of step with the
    // music.
    for (const Section& sec : style.sections) bars += 2.0 * static_cast<double>(sec.chords.size());
    return bars * bar;
}

Synth Music::Compose(const Style& style, int sampleRate) {
    tn::Rng rng(style.seed);
    const double beat = 60.0 / style.bpm;
    const double eighth = beat / 2;
    const double barLen = 4 * beat;
    Synth s(sampleRate, Length(style), true);
    const auto& bank = style.lively ? MusicLivelyRhythms() : MusicCalmRhythms();
    // Noise has its own run of seeds apart from the generator, so another shaker or wood hit does
    // not alter the notes. The step added by nextSeed is odd, so seeds do not repeat until all
    // 32-bit values have been used.
    uint32_t noiseSeed = static_cast<uint32_t>(style.seed * 2654435761u) | 1u;
    auto nextSeed = [&noiseSeed] { return noiseSeed += 0x9E3779B9u; };
    // Shifts by up to `spread` seconds either way. It draws from the same generator as the notes,
    // so adding a humanized sound changes the tune after it.
    auto humanize = [&rng](double spread) { return (rng.Value() - 0.5) * 2.0 * spread; };

    // The A section's motif, kept so that A' can return to it.
    std::vector<int> aRhythms;
    std::vector<std::vector<int>> aMoves;
    int bar = 0;
    // The first phrase has nothing to follow, so it starts from the middle of the range, 7 for the
    // lobby's 2 to 13.
    int melodyEnd = (style.melodyLow + style.melodyHigh) / 2;
    int firstDegree = melodyEnd;  // the loop's first note
    std::vector<int> voicing;  // the pads' last chord, for smooth voice leading

    for (const Section& sec : style.sections) {
        // The motif of this section: four rhythms (statement, its second bar, the answer's two).
        std::vector<int> rhythms;
        std::vector<std::vector<int>> moves;
        const bool returning = sec.name == "A'" && !aRhythms.empty();
        for (int k = 0; k < 4; ++k) {
            // Drawn even when the motif returns and the value goes unused. The moves further down
            // are drawn only when needed.
            const int pick = rng.Range(0, static_cast<int>(bank.size()));
            // A returning section takes the first two rhythms from A and gets new ones for the
            // answer, so it opens familiar and continues differently.
            rhythms.push_back(returning && k < 2 ? aRhythms[static_cast<size_t>(k)] : pick);
            // The opening leans upward and the end of the answer downward, which gives the phrase
            // an arch.
            const int bias = k == 0 ? 1 : k == 3 ? -1 : 0;
            moves.push_back(returning && k < 2 ? aMoves[static_cast<size_t>(k)]
                                               : MusicMoves(rng, bank[static_cast<size_t>(rhythms.back())].notes.size(), bias));
        }
        if (sec.name == "A") {
            aRhythms = rhythms;
            aMoves = moves;
        }

        for (int pass = 0; pass < 2; ++pass) {
            // A first statement plays plain as variant 0 and its repeat as 1. A returning section
            // starts at 1 and goes on to 2, so it is varied from its first bar.
            const int variant = pass + (returning ? 1 : 0);
            std::vector<MusicBar> phrase = MusicPhrase(rng, style, sec, rhythms, moves, melodyEnd, variant);
            if (bar == 0 && !phrase[0].empty()) firstDegree = phrase[0].front().degree;
            if (&sec == &style.sections.back() && pass == 1) {
                // The last bar runs up into the tune's first note, so the loop's end leads into its start.
                MusicBar& last = phrase[7];
                // Keeps the first note alone and cuts it to half a bar. The three notes added next
                // start at steps 4, 6 and 7 and climb from three steps below the opening note to
                // one step below it, growing louder.
                last.resize(1);
                last[0].length = 4;
                for (int k = 0; k < 3; ++k)
                    last.push_back({4 + (k == 0 ? 0 : k + 1), k == 0 ? 2 : 1, firstDegree - 3 + k, 0.7 + 0.08 * k});
            }
            for (int b = 0; b < 8; ++b, ++bar) {
                const Chord& chord = sec.chords[static_cast<size_t>(b)];
                const double t0 = bar * barLen;
                const bool lastBarOfSection = pass == 1 && b == 7;

                // The tune.
                const bool quietLead = sec.energy == 0 && pass == 0;
                for (const MusicNote& n : phrase[static_cast<size_t>(b)]) {
                    const double t = t0 + n.step * eighth + humanize(0.006);
                    // The extra 0.6 s lets a note ring on under the next one instead of stopping
                    // dead.
                    const double len = n.length * eighth + 0.6;
                    const int midi = MusicMidiOfDegree(style.tonic, n.degree);
                    // Varies each note's strength by up to a tenth either way, on top of the
                    // accent from the rhythm.
                    const double vel = n.velocity * (0.9 + 0.2 * rng.Value()) * (quietLead ? 0.75 : 1.0);
                    if (style.lead == Lead::MusicBox) {
                        s.Strike(t, len + 0.8, Synth::Midi(midi), 0.26 * vel, MusicBoxPartials(), 0.003);
                    } else {
                        s.Strike(t, len, Synth::Midi(midi), 0.3 * vel, MarimbaPartials(), 0.0015);
                    }
                    // The repeat of a full section doubles the tune a third below, softly.
                    if (sec.energy == 2 && pass == 1) {
                        // Two scale steps down, so the interval is a major or a minor third,
                        // whichever the key gives at that place.
                        const int below = MusicMidiOfDegree(style.tonic, n.degree - 2);
                        s.Strike(t + 0.01, len, Synth::Midi(below), 0.1 * vel, KeysPartials(), 0.006);
                    }
                }
                // Taken after the last bar may have been rewritten, so the next phrase continues
                // from what is really heard.
                if (!phrase[static_cast<size_t>(b)].empty()) melodyEnd = phrase[static_cast<size_t>(b)].back().degree;

                // Pads: the chord voiced near the last one, soft attack, held through the bar.
                std::vector<int> pitches;
                for (int pc : MusicChordPitches(chord)) {
                    int m = style.tonic - 12 + pc;
                    // Each voice aims at the same voice of the previous chord and is moved by
                    // octaves until it lies within 6 semitones of it. The remainder covers a
                    // four-note chord after a three-note one. In the lobby's first chord the
                    // centre is 60, so 53 moves up to 65 while 57, 60 and 64 stay.
                    const int centre = voicing.empty() ? style.tonic - 5 : voicing[pitches.size() % voicing.size()];
                    while (m < centre - 6) m += 12;
                    while (m > centre + 6) m -= 12;
                    pitches.push_back(m);
                }
                // Replaced only once the whole chord is placed, because the loop above still reads
                // the old one.
                voicing = pitches;
                Synth::ToneShape pad;
                pad.wave = Synth::Wave::Triangle;
                pad.attack = style.lively ? 0.15 : 0.35;
                pad.release = 0.5;
                pad.vibrato = 0.04;
                const double padGain = (sec.energy == 0 ? 0.05 : 0.04) * (style.lively ? 0.8 : 1.0);
                for (int m : pitches) {
                    // Held 0.45 s past the bar so that it overlaps the next chord and leaves no
                    // gap.
                    s.Tone(t0, barLen + 0.45, Synth::Midi(m), padGain, pad);
                    Synth::ToneShape air = pad;
                    air.wave = Synth::Wave::Sine;
                    s.Tone(t0, barLen + 0.45, Synth::Midi(m + 12), padGain * 0.35, air);
                }

                // Bass.
                const int root = style.tonic - 24 + MusicChordPitches(chord)[0] % 12;
                const int fifth = root + 7;
                const double bassGain = style.lively ? 0.18 : 0.2;  // gentle: the tune leads
                if (sec.energy == 0 && pass == 0) {
                    s.Strike(t0, barLen, Synth::Midi(root), bassGain, BassPartials(), 0.01);
                } else if (!style.lively) {
                    s.Strike(t0, 2 * beat + 0.3, Synth::Midi(root), bassGain, BassPartials(), 0.01);
                    // The second half of the bar takes the root or its fifth at even odds, a
                    // little softer than the first beat.
                    s.Strike(t0 + 2 * beat, 1.5 * beat, Synth::Midi(rng.Value() < 0.5f ? fifth : root), bassGain * 0.8,
                             BassPartials(), 0.01);
                    if (sec.energy == 2 && rng.Value() < 0.5f)
                        s.Strike(t0 + 3.5 * beat, 0.5 * beat + 0.1, Synth::Midi(fifth - 2), bassGain * 0.55,
                                 BassPartials(), 0.01);
                } else {
                    // 0 stands for a rest. That works because the styles' bass notes lie far above
                    // MIDI note 0.
                    const int pattern[8] = {root, 0, 0, root + 12, fifth, 0, root, rng.Value() < 0.5f ? fifth : root};
                    for (int e = 0; e < 8; ++e)
                        if (pattern[e] > 0)
                            s.Strike(t0 + e * eighth, 1.6 * eighth, Synth::Midi(pattern[e]),
                                     bassGain * (e == 0 ? 1.0 : 0.7), BassPartials(), 0.008);
                }

                // Accompaniment.
                if (sec.energy >= 1 || pass == 1) {
                    if (!style.lively) {
                        // A soft broken chord in eighths, up and back.
                        static const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
                        std::vector<int> arp = pitches;
                        // The root an octave up gives a three-note chord the fourth step that the
                        // order needs. With a seventh chord the seventh fills that step and this
                        // extra note is not reached.
                        arp.push_back(pitches[0] + 12);
                        for (int e = 0; e < 8; ++e) {
                            // At energy 1 the odd eighths are left out, which thins the figure to
                            // one note a beat.
                            if (sec.energy == 1 && e % 2 == 1) continue;
                            const int m = arp[static_cast<size_t>(order[e]) % arp.size()] + 12;
                            s.Strike(t0 + e * eighth + humanize(0.004), 3 * eighth, Synth::Midi(m),
                                     0.055 * (e % 2 == 0 ? 1.0 : 0.75), KeysPartials(), 0.004);
                        }
                    } else {
                        // Plucked chords on the off-beats.
                        for (int e = 1; e < 8; e += 2) {
                            // At energy 0 only the off-beats at eighths 1 and 5 remain, half as
                            // many as usual.
                            if (sec.energy == 0 && e % 4 == 3) continue;
                            // Starts each string 12 ms after the one before it, so the chord
                            // sounds strummed and not struck at once.
                            for (size_t k = 0; k < pitches.size(); ++k)
                                s.String(t0 + e * eighth + 0.012 * static_cast<double>(k), 2.2 * eighth,
                                         Synth::Midi(pitches[k] + 12), 0.07, 0.45, nextSeed());
                        }
                    }
                }

                // Percussion.
                const int drums = sec.energy == 0 ? (pass == 0 ? 0 : 1) : sec.energy;
                // At energy 0 the first pass has no drums and the second only the light set;
                // otherwise the energy is the drum level itself.
                for (int e = 0; e < 8; ++e) {
                    const double t = t0 + e * eighth;
                    if (drums >= 1) {
                        const double accent = e % 2 == 1 ? 1.0 : 0.6;
                        MusicShaker(s, t + humanize(0.003), (style.lively ? 0.05 : 0.035) * accent, nextSeed());
                        if (style.lively && drums == 2)
                            MusicShaker(s, t + eighth / 2, 0.02, nextSeed());
                    }
                    if (drums == 2 || (style.lively && drums >= 1)) {
                        // Lively styles kick on beats one and three. Calm ones kick on the first
                        // beat and, in every second bar, also on eighth 5, just after beat three.
                        if (e == 0 || (style.lively && e == 4) || (!style.lively && e == 5 && b % 2 == 1))
                            MusicKick(s, t, style.lively ? 0.28 : 0.2);
                        // Eighths 2 and 6 are beats two and four, the backbeat.
                        if (e == 2 || e == 6) {
                            if (style.lively)
                                MusicWood(s, t, 0.16, 880, nextSeed());
                            else
                                MusicBrush(s, t, 0.09, nextSeed());
                        }
                    }
                }
                // A little fill into the next section.
                if (lastBarOfSection)
                    for (int e = 4; e < 8; ++e)
                        MusicWood(s, t0 + e * eighth, 0.06 + 0.02 * (e - 4), 700 + 90 * e, nextSeed());
            }
        }
    }
    // The offset is taken out before the reverb so that it does not feed the tail, and once more
    // afterwards for whatever the reverb adds.
    s.RemoveDC();
    s.Reverb(style.reverb, 1.0, 0.35);
    s.RemoveDC();
    return s;
}
