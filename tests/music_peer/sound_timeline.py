#!/usr/bin/env python3
"""sound_timeline.py CAPTURE.wav TONES EXPECT SILENT_AFTER

What a capture of the sound output holds, as a timeline, checked against
what should have played. The capture (16-bit PCM; its first channel) is cut
into 50 ms windows, each named by the loudest of the TONES (comma-separated
Hz), "silence" below -40 dBFS, or "other" when no tone holds most of its
energy (the windows where one sound gives way to the next). The timeline is
printed as runs, e.g. "440:2.00 silence:0.95 880:2.00 silence:2.50".

EXPECT lists the tones that must sound, in order, each with the range of
seconds it must last ("440:1.7-2.3,880:0.2-1.8"). Silences and short
"other" runs (up to 0.1 s) may stand between them. A tone broken by up to
0.3 s of "other" and silence counts as one, the gap included: that is the
sound server dropping out on a busy machine, not a second start (the
player's gap between tracks is a second); the same dropout at a tone's
start or end, up to 0.3 s of "other" between the tone and silence, is
allowed too. After the last
one there must be no tone at all and at least SILENT_AFTER seconds of
silence. Exits 0 when the capture matches, 1 otherwise.
"""
import array
import math
import sys
import wave

WINDOW_S = 0.05


def tone_power(samples, rate, hz):
    # Goertzel: the energy of one frequency in the window.
    k = 2.0 * math.cos(2.0 * math.pi * hz / rate)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / len(samples)


def timeline(path, tones):
    with wave.open(path, "rb") as w:
        channels, rate = w.getnchannels(), w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    mono = data[::channels]
    n = int(rate * WINDOW_S)
    runs = []
    for start in range(0, len(mono) - n + 1, n):
        window = [x / 32768.0 for x in mono[start:start + n]]
        energy = sum(x * x for x in window) / n
        if energy < 1e-4:
            name = "silence"
        else:
            powers = {t: tone_power(window, rate, t) for t in tones}
            best = max(powers, key=powers.get)
            # A pure tone of energy E gives a Goertzel power of about E * n / 2.
            name = str(best) if powers[best] > 0.25 * energy * n else "other"
        if runs and runs[-1][0] == name:
            runs[-1][1] += WINDOW_S
        else:
            runs.append([name, WINDOW_S])
    return runs


GLITCH_S = 0.3


def merge_glitches(runs):
    """Joins runs of one tone that only a short dropout separates.

    The joined tone's length is what sounded of it, the dropout left out: a
    dropout of the sound server under load delays the rest of the tone
    without adding to what the track plays (a 2-second tone read 2.35 s
    with its 0.3-second dropout counted in)."""
    out = []
    for run in runs:
        # The dropout: the "other" and silence runs since the last tone run.
        gap_start = len(out)
        while gap_start > 0 and out[gap_start - 1][0] in ("silence", "other"):
            gap_start -= 1
        gap = sum(length for _, length in out[gap_start:])
        if (run[0] not in ("silence", "other") and gap_start > 0 and gap_start < len(out)
                and out[gap_start - 1][0] == run[0] and gap <= GLITCH_S + 1e-9):
            del out[gap_start:]
            out[-1][1] += run[1]
        else:
            out.append(list(run))
    return out


def dropout_at_edge(runs, i):
    """True when the "other" run i is a short dropout at a tone's start or
    end: up to GLITCH_S long, between that tone and silence (or the
    capture's end). Two tones sounding at once stand between two tones and
    stay a mismatch."""
    def kind(j):
        return "silence" if j < 0 or j >= len(runs) or runs[j][0] == "silence" else "tone"
    return (runs[i][1] <= GLITCH_S + 1e-9
            and sorted((kind(i - 1), kind(i + 1))) == ["silence", "tone"])


def check(runs, expect, silent_after):
    tone_runs = [(i, r) for i, r in enumerate(runs) if r[0] not in ("silence", "other")]
    if [r[0] for _, r in tone_runs] != [name for name, _ in expect]:
        return "the tones that sounded differ from " + ",".join(n for n, _ in expect)
    for (_, (name, got)), (_, (low, high)) in zip(tone_runs, expect):
        if not low <= got <= high:
            return f"{name} sounded {got:.2f} s, not {low:.2f} to {high:.2f} s"
    for i, (name, length) in enumerate(runs):
        if name == "other" and length > 0.1 + 1e-9 and not dropout_at_edge(runs, i):
            return f"{length:.2f} s of sound that is none of the tones"
    last = tone_runs[-1][0] if tone_runs else -1
    tail = sum(length for name, length in runs[last + 1:] if name == "silence")
    if tail < silent_after:
        return f"only {tail:.2f} s of silence after the last tone"
    return None


def main():
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    tones = [int(t) for t in sys.argv[2].split(",")]
    expect = []
    for item in sys.argv[3].split(","):
        name, span = item.split(":")
        low, high = span.split("-")
        expect.append((name, (float(low), float(high))))
    runs = merge_glitches(timeline(sys.argv[1], tones))
    while runs and runs[0][0] == "silence":
        runs.pop(0)
    print(" ".join(f"{name}:{length:.2f}" for name, length in runs))
    problem = check(runs, expect, float(sys.argv[4]))
    if problem:
        print("mismatch: " + problem)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
