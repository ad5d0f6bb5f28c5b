#!/usr/bin/env python3
"""wav_compare.py A.wav B.wav MAXDIFF: compares two 16-bit PCM WAV files.

Prints "frames N M maxdiff D" and exits 0 when both have the same format,
the same number of sample frames and no sample differs by more than
MAXDIFF; exits 1 otherwise.
"""
import array
import sys
import wave


def read(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit(f"{path}: not 16-bit")
        data = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            data.byteswap()
        return w.getnchannels(), w.getframerate(), data


def main():
    if len(sys.argv) != 4:
        print("usage: wav_compare.py A.wav B.wav MAXDIFF", file=sys.stderr)
        return 2
    ca, ra, a = read(sys.argv[1])
    cb, rb, b = read(sys.argv[2])
    if (ca, ra) != (cb, rb):
        print(f"format differs: {ca} ch {ra} Hz against {cb} ch {rb} Hz")
        return 1
    frames_a, frames_b = len(a) // ca, len(b) // cb
    diff = max((abs(x - y) for x, y in zip(a, b)), default=0)
    print(f"frames {frames_a} {frames_b} maxdiff {diff}")
    return 0 if frames_a == frames_b and diff <= int(sys.argv[3]) else 1


if __name__ == "__main__":
    sys.exit(main())
