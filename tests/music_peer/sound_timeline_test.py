#!/usr/bin/env python3
"""The capture checker itself, on made captures: the sound server's
dropouts under load pass, while a second start, unknown sound between the
tracks and a long garbled tail stay mismatches."""
import array
import math
import os
import random
import sys
import tempfile
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sound_timeline  # noqa: E402

RATE = 22050


def tone(hz, seconds, phase=0.0):
    return [0.5 * math.sin(phase + 2 * math.pi * hz * i / RATE) for i in range(int(RATE * seconds))]


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def stutter(hz, seconds, rng):
    # What an underrun leaves: bits of the tone, each at another phase,
    # with silence between.
    out = []
    while len(out) < RATE * seconds:
        out += tone(hz, 0.012, rng.random() * 6.0) + silence(0.02)
    return out[:int(RATE * seconds)]


def noise(seconds, rng):
    return [rng.uniform(-0.5, 0.5) for _ in range(int(RATE * seconds))]


class SoundTimelineTest(unittest.TestCase):
    def judge(self, samples, expect):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "capture.wav")
            with wave.open(path, "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(array.array("h", (int(x * 32767) for x in samples)).tobytes())
            expected = []
            for item in expect.split(","):
                name, span = item.split(":")
                low, high = span.split("-")
                expected.append((name, (float(low), float(high))))
            runs = sound_timeline.merge_glitches(sound_timeline.timeline(path, [440, 880]))
            while runs and runs[0][0] == "silence":
                runs.pop(0)
            return sound_timeline.check(runs, expected, 1.5)

    def test_cases(self):
        rng = random.Random(7)
        two = "440:1.7-2.3,880:1.7-2.3"
        cases = [
            ("both tracks, a second apart", silence(0.3) + tone(440, 2) + silence(1) + tone(880, 2) + silence(2), two, None),
            ("a dropout inside a tone, not counted in it", silence(0.3) + tone(440, 1.05) + silence(0.25) + tone(440, 1.05) + silence(1) + tone(880, 2) + silence(2), "440:2.0-2.2,880:1.7-2.3", None),
            ("a tone's end garbled by a dropout", silence(0.3) + tone(880, 1.9) + stutter(880, 0.15, rng) + silence(2), "880:1.7-2.3", None),
            ("a tone's start garbled by a dropout", silence(0.3) + stutter(880, 0.15, rng) + tone(880, 1.9) + silence(2), "880:1.7-2.3", None),
            ("a track started twice", silence(0.3) + tone(440, 1) + silence(1) + tone(440, 1) + silence(2), "440:1.7-2.3", "differ"),
            ("unknown sound between the tracks", silence(0.3) + tone(440, 2) + noise(0.2, rng) + tone(880, 2) + silence(2), two, "none of the tones"),
            ("a long garbled tail", silence(0.3) + tone(880, 1.9) + stutter(880, 0.45, rng) + silence(2), "880:1.7-2.3", "none of the tones"),
            ("sound after the last track", silence(0.3) + tone(880, 2) + silence(0.5) + noise(0.05, rng) + silence(0.5), "880:1.7-2.3", "silence after"),
        ]
        for name, samples, expect, problem in cases:
            with self.subTest(name):
                got = self.judge(samples, expect)
                if problem is None:
                    self.assertIsNone(got)
                else:
                    self.assertIsNotNone(got)
                    self.assertIn(problem, got)


if __name__ == "__main__":
    unittest.main()
