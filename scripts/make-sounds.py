#!/usr/bin/env python3
"""Writes the game's own sounds: assets/Audio/Click.wav and assets/Audio/Pop.wav.

Both are synthesised here, deterministically (same bytes on every run), as
mono 16-bit PCM at 44.1 kHz, so the repository holds no sound it did not make.
    Click  25 ms: a 3.2 kHz tick with a noise transient, for buttons.
    Pop    90 ms: a sine sweeping 380 -> 1250 Hz with a soft attack, for pop-ups.
Run from anywhere: python3 scripts/make-sounds.py
"""
import math
import os
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Audio")


def noise(seed):
    # A small linear congruential generator: the same numbers everywhere.
    state = seed
    while True:
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        yield state / 0x3FFFFFFF - 1.0


def click():
    n = int(RATE * 0.025)
    rnd = noise(7)
    out = []
    for i in range(n):
        t = i / RATE
        tone = math.sin(2 * math.pi * 3200 * t) * math.exp(-t * 260)
        burst = next(rnd) * math.exp(-t * 900)
        out.append(0.55 * tone + 0.35 * burst)
    return out


def pop():
    n = int(RATE * 0.09)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        k = t / 0.09
        freq = 380 + (1250 - 380) * k * k
        phase += 2 * math.pi * freq / RATE
        attack = min(1.0, t / 0.004)
        out.append(0.8 * math.sin(phase) * attack * math.exp(-t * 38))
    return out


def fade_tail(samples, ms=3):
    # The last few milliseconds go to zero, so the sound ends without a click of its own.
    m = int(RATE * ms / 1000)
    for j in range(m):
        samples[-1 - j] *= j / m
    return samples


def write(name, samples):
    path = os.path.join(OUT, name)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print("wrote", os.path.relpath(path), len(samples), "frames")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("Click.wav", fade_tail(click()))
    write("Pop.wav", fade_tail(pop()))
