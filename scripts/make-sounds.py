#!/usr/bin/env python3
"""Writes the game's own sounds into assets/Audio/ (mono Ogg Vorbis, encoded by
vorbis-tools' oggenc from the 16-bit PCM made here).

Every sound is synthesised here, deterministically (same bytes on every run),
so the repository holds no sound it did not make. Noise comes from a small
linear congruential generator with a fixed seed per sound; loops are made
seamless by building them circularly (tones with a whole number of cycles per
loop, filters run once round the loop to settle before the kept pass, grains
that cross the end wrap to the start). Each sound is normalised to its own
peak, below full scale, so nothing clips.

    Click          button click: a soft wooden tock
    Pop            short rising bloop (tweezers grip)
    Brush Scrub    loop: bristles on skin, band-passed noise and grains
    Hook Squelch   the hook sinks into wax: resonant wet noise and bubbles
    Hook Pop       wax comes out: a suction pop
    Hair Pluck     a hair comes out: a bright pluck with a snap
    Laser Hum      loop: a soft FM hum with a shimmer
    Laser Sizzle   loop: hiss and crackle while the beam burns a pimple
    Pimple Squish  a hurt pimple: a squish falling in pitch
    Burst Splat    a burst pimple: thump, wet splat and droplets
    Collect Tick   an element collected: a bright little ding
    Win Jingle     level cleared: a marimba arpeggio with sparkles
    Fail Sting     level failed: a soft sad trombone
    Unlock Fanfare a new instrument: a small brass fanfare and a bell chord
    Whoosh         a pop-up opens (also the instrument coming in)
    Room Ambience  loop: quiet room tone with a slow soft pad

Run from anywhere: python3 scripts/make-sounds.py (needs oggenc: apt-get install vorbis-tools)
Check without writing: python3 scripts/make-sounds.py --check
(prints length, peak, RMS, spectral centroid and, for loops, the seam jump).
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Audio")
TAU = 2 * math.pi

# ---------------------------------------------------------------- building blocks


def noise(seed):
    # A small linear congruential generator: the same numbers everywhere.
    state = seed
    while True:
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        yield state / 0x3FFFFFFF - 1.0


def white(n, seed):
    rnd = noise(seed)
    return [next(rnd) for _ in range(n)]


def uniform(rnd, lo, hi):
    return lo + (hi - lo) * (next(rnd) + 1.0) * 0.5


class Biquad:
    """RBJ cookbook filters; set() may be called per sample for sweeps."""

    def __init__(self, kind, freq, q, rate):
        self.kind, self.rate = kind, rate
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(freq, q)

    def set(self, freq, q):
        freq = min(max(freq, 10.0), self.rate * 0.45)
        w = TAU * freq / self.rate
        cw, sw = math.cos(w), math.sin(w)
        a = sw / (2 * q)
        if self.kind == "lp":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        elif self.kind == "hp":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        else:  # band-pass, 0 dB peak
            b0, b1, b2 = a, 0.0, -a
        a0, a1, a2 = 1 + a, -2 * cw, 1 - a
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def __call__(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def filtered(samples, kind, freq, q=0.707, rate=RATE, loop=False):
    """A fixed filter over a whole sound; a loop is run round once first so its seam is continuous."""
    f = Biquad(kind, freq, q, rate)
    if loop:
        for x in samples:
            f(x)
    return [f(x) for x in samples]


def swept(samples, kind, freq_at, q_at, rate=RATE):
    """A filter whose cutoff and Q follow functions of time (seconds)."""
    f = Biquad(kind, freq_at(0.0), q_at(0.0), rate)
    out = []
    for i, x in enumerate(samples):
        if i % 16 == 0:
            t = i / rate
            f.set(freq_at(t), q_at(t))
        out.append(f(x))
    return out


def envelope(t, attack, decay_rate, hold=0.0):
    """Linear attack, an optional hold, then an exponential decay (per second)."""
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    if t < attack + hold:
        return 1.0
    return math.exp(-(t - attack - hold) * decay_rate)


def mix(dest, src, at=0, gain=1.0, wrap=False):
    n = len(dest)
    for i, s in enumerate(src):
        j = at + i
        if wrap:
            j %= n
        elif j >= n:
            break
        dest[j] += gain * s


def silence(seconds, rate=RATE):
    return [0.0] * int(round(rate * seconds))


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade_edges(samples, rate=RATE, in_ms=1.0, out_ms=4.0):
    # One-shots start and end at zero, so they never click on their own.
    m = int(rate * in_ms / 1000)
    for j in range(min(m, len(samples))):
        samples[j] *= j / m
    m = max(1, int(rate * out_ms / 1000))
    for j in range(min(m, len(samples))):
        samples[-1 - j] *= j / m
    return samples


def bubble(f0, rise, seconds, decay, rate=RATE):
    """A water bubble: a sine whose pitch rises while it dies away."""
    out, phase = [], 0.0
    for i in range(int(rate * seconds)):
        t = i / rate
        phase += TAU * f0 * (1 + rise * t) / rate
        out.append(math.sin(phase) * envelope(t, 0.002, decay))
    return fade_edges(out, rate, in_ms=0, out_ms=8)


def tone(freq, seconds, partials, attack, decay, rate=RATE, fm=None):
    """A struck tone: partials (ratio, gain, decay multiplier), optional FM (ratio, index, index decay)."""
    out = []
    for i in range(int(rate * seconds)):
        t = i / rate
        mod = 0.0
        if fm:
            ratio, index, index_decay = fm
            mod = index * math.exp(-t * index_decay) * math.sin(TAU * freq * ratio * t)
        s = 0.0
        for ratio, gain, dmul in partials:
            s += gain * math.sin(TAU * freq * ratio * t + mod) * envelope(t, attack, decay * dmul)
        out.append(s)
    return out


def karplus(freq, seconds, seed, damping=0.996, rate=RATE):
    """A plucked string (Karplus-Strong) with a noise burst for its pluck."""
    period = max(2, int(round(rate / freq)))
    line = white(period, seed)
    out = []
    for i in range(int(rate * seconds)):
        j = i % period
        nxt = line[(j + 1) % period]
        s = line[j]
        line[j] = damping * 0.5 * (s + nxt)
        out.append(s)
    return out


def grains(n, per_second, length_s, seed, rate=RATE, hp=2000.0, loop=True, amp_shape=1.0):
    """Sparse short bursts of noise at random places (crackle, bristles); they wrap round a loop."""
    rnd = noise(seed)
    out = [0.0] * n
    count = int(per_second * n / rate)
    for _ in range(count):
        at = int(uniform(rnd, 0, n - 1))
        size = max(8, int(rate * uniform(rnd, length_s * 0.4, length_s)))
        amp = uniform(rnd, 0.05, 1.0) ** amp_shape
        burst = [next(rnd) * math.exp(-6.0 * k / size) for k in range(size)]
        mix(out, burst, at, amp, wrap=loop)
    return filtered(out, "hp", hp, rate=rate, loop=loop)


def note(name):
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    octave = int(name[-1])
    return 440.0 * 2 ** ((names[name[:-1]] + 12 * (octave - 4)) / 12)


# ---------------------------------------------------------------- the sounds


def click():
    # A soft wooden tock: a falling sine with a touch of low-passed noise on its onset.
    n = int(RATE * 0.045)
    rnd = noise(7)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (900 + 700 * math.exp(-t * 400)) / RATE
        body = math.sin(phase) * envelope(t, 0.0008, 110)
        tick = next(rnd) * math.exp(-t * 1400)
        out.append(body + 0.35 * tick)
    out = filtered(out, "lp", 6000)
    return fade_edges(normalise(out, 0.8), in_ms=0.3)


def pop():
    n = int(RATE * 0.09)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        k = t / 0.09
        phase += TAU * (380 + (1250 - 380) * k * k) / RATE
        out.append(0.8 * math.sin(phase) * min(1.0, t / 0.004) * math.exp(-t * 38))
    return fade_edges(out, in_ms=0, out_ms=3)


def brush_scrub():
    n = RATE  # one second loop
    bed = filtered(white(n, 11), "bp", 3400, 0.8, loop=True)
    bed = filtered(bed, "hp", 1400, loop=True)
    bristles = grains(n, 420, 0.003, 12, hp=2500)
    # Slow texture wobble: whole cycles per loop, so the seam stays continuous.
    out = []
    for i in range(n):
        t = i / RATE
        wobble = 1.0 + 0.18 * math.sin(TAU * 3 * t) + 0.1 * math.sin(TAU * 7 * t + 1.3)
        out.append(wobble * (0.55 * bed[i] + 0.9 * bristles[i]))
    out = filtered(filtered(out, "lp", 7500, loop=True), "lp", 9000, loop=True)
    return normalise(out, 0.7)


def hook_squelch():
    n = int(RATE * 0.4)
    wet = swept(white(n, 21), "bp",
                lambda t: 380 + 1100 * math.sin(math.pi * min(1.0, t / 0.28)) + 120 * math.sin(TAU * 31 * t),
                lambda t: 7.0)
    body = filtered(white(n, 22), "lp", 420)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        out[i] = (2.2 * wet[i] + 0.6 * body[i]) * envelope(t, 0.012, 9.0, hold=0.06)
    for at, f0, g in ((0.03, 520, 0.35), (0.11, 760, 0.3), (0.19, 610, 0.25), (0.27, 900, 0.18)):
        mix(out, bubble(f0, 2.8, 0.05, 70), int(at * RATE), g)
    out = filtered(out, "lp", 2600)
    return fade_edges(normalise(out, 0.85), in_ms=2)


def hook_pop():
    n = int(RATE * 0.3)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        f = 260 + 900 * (1 - math.exp(-t * 60))
        phase += TAU * f / RATE
        out[i] = math.sin(phase) * envelope(t, 0.003, 32)
    thwick = filtered(white(int(RATE * 0.03), 31), "bp", 1800, 1.2)
    mix(out, [s * math.exp(-k / (RATE * 0.006)) for k, s in enumerate(thwick)], 0, 1.6)
    mix(out, bubble(1100, 2.0, 0.06, 60), int(0.075 * RATE), 0.3)
    return fade_edges(normalise(out, 0.9), in_ms=0.5)


def hair_pluck():
    n = int(RATE * 0.24)
    string = karplus(note("C6"), 0.24, 41, damping=0.993)
    out = [0.0] * n
    for i in range(n):
        out[i] = string[i] * envelope(i / RATE, 0.001, 14)
    snap = filtered(white(int(RATE * 0.008), 42), "hp", 3500)
    mix(out, [s * math.exp(-k / (RATE * 0.0015)) for k, s in enumerate(snap)], 0, 0.9)
    # A little upward chirp makes the pluck read as "out!".
    chirp, phase = [], 0.0
    for i in range(int(RATE * 0.05)):
        t = i / RATE
        phase += TAU * (1500 + 20000 * t) / RATE
        chirp.append(math.sin(phase) * envelope(t, 0.004, 60))
    mix(out, chirp, int(0.01 * RATE), 0.25)
    out = filtered(out, "lp", 9000)
    return fade_edges(normalise(out, 0.85), in_ms=0.3)


def laser_hum(rate=22050):
    n = rate  # one second loop: every frequency below is a whole number of Hz
    out = []
    for i in range(n):
        t = i / rate
        index = 1.1 + 0.35 * math.sin(TAU * 3 * t)
        carrier = math.sin(TAU * 120 * t + index * math.sin(TAU * 240 * t))
        shimmer = 0.22 * math.sin(TAU * 241 * t) + 0.12 * math.sin(TAU * 362 * t)
        whine = 0.05 * math.sin(TAU * 2400 * t + 1.5 * math.sin(TAU * 5 * t))
        tremolo = 1.0 + 0.08 * math.sin(TAU * 6 * t)
        out.append(tremolo * (0.7 * carrier + shimmer + whine))
    out = filtered(out, "lp", 3200, rate=rate, loop=True)
    return normalise(out, 0.6)


def laser_sizzle():
    n = RATE
    hiss = filtered(white(n, 61), "hp", 3200, loop=True)
    hiss = filtered(hiss, "lp", 9500, loop=True)
    # The hiss breathes: smoothed noise, run round the loop so it joins up.
    breath = filtered(white(n, 62), "lp", 6, loop=True)
    top = max(abs(b) for b in breath) or 1.0
    crackle = grains(n, 170, 0.0018, 63, hp=1500, amp_shape=3.0)
    out = [(0.35 * (1.0 + 0.5 * breath[i] / top)) * hiss[i] + 1.2 * crackle[i] for i in range(n)]
    return normalise(out, 0.7)


def pimple_squish():
    n = int(RATE * 0.32)
    wet = swept(white(n, 71), "bp",
                lambda t: 250 + 1100 * math.exp(-t * 12) + 60 * math.sin(TAU * 27 * t),
                lambda t: 6.0)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (140 + 140 * math.exp(-t * 18)) / RATE
        out[i] = (2.0 * wet[i]) * envelope(t, 0.01, 11) + 0.45 * math.sin(phase) * envelope(t, 0.006, 16)
    out = filtered(out, "lp", 2200)
    return fade_edges(normalise(out, 0.85), in_ms=2)


def burst_splat():
    n = int(RATE * 0.7)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (42 + 80 * math.exp(-t * 25)) / RATE
        out[i] = 0.9 * math.sin(phase) * envelope(t, 0.002, 14)
    splat = swept(white(n, 81), "lp", lambda t: 350 + 5500 * math.exp(-t * 14), lambda t: 1.1)
    for i in range(n):
        out[i] += 1.3 * splat[i] * envelope(i / RATE, 0.0015, 9)
    rnd = noise(82)
    for k in range(7):
        at = 0.12 + 0.06 * k + uniform(rnd, 0.0, 0.04)
        mix(out, bubble(uniform(rnd, 650, 1400), 2.5, 0.045, 75), int(at * RATE), 0.28 * (1 - k / 9))
    return fade_edges(normalise(out, 0.9), in_ms=0.5, out_ms=10)


def collect_tick():
    out = tone(note("G6"), 0.16, [(1, 1.0, 1.0), (2.0, 0.25, 1.6), (3.0, 0.08, 2.2)], 0.001, 26, fm=(3.5, 1.2, 60))
    return fade_edges(normalise(out, 0.85), in_ms=0.2)


def marimba(freq, seconds, decay=7.0):
    return tone(freq, seconds, [(1, 1.0, 1.0), (3.93, 0.3, 3.5), (9.2, 0.06, 7.0)], 0.0015, decay)


def bell(freq, seconds, decay=3.0):
    return tone(freq, seconds, [(1, 1.0, 1.0), (2.76, 0.35, 1.8), (5.4, 0.12, 3.0)], 0.002, decay, fm=(1.4, 0.6, 8))


def win_jingle():
    out = silence(1.6)
    for k, name in enumerate(("C5", "E5", "G5", "C6")):
        mix(out, marimba(note(name), 0.9), int(k * 0.1 * RATE), 0.8)
    for name in ("C6", "E6", "G6"):
        mix(out, bell(note(name), 1.15, decay=3.2), int(0.42 * RATE), 0.3)
    rnd = noise(91)
    for k in range(6):
        at = 0.5 + 0.12 * k + uniform(rnd, 0, 0.04)
        mix(out, bell(note(("C7", "E7", "G7")[k % 3]), 0.4, decay=11), int(at * RATE), 0.12)
    return fade_edges(normalise(out, 0.9), in_ms=0.5, out_ms=40)


def fail_sting():
    out = silence(1.25)
    notes = (("G4", 0.0, 0.22), ("F#4", 0.22, 0.22), ("F4", 0.44, 0.22), ("E4", 0.66, 0.55))
    for k, (name, at, length) in enumerate(notes):
        f0 = note(name)
        last = k == len(notes) - 1
        seg, phase = [], 0.0
        for i in range(int(RATE * (length + 0.05))):
            t = i / RATE
            vib = 1.0 + (0.012 * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.2) if last else 0.0)
            phase += TAU * f0 * vib / RATE
            amp = min(1.0, t / 0.025) * (math.exp(-max(0.0, t - length + 0.06) * 30) if t > length - 0.06 else 1.0)
            # A muted-brass timbre: FM whose index follows the note's own rise.
            index = 1.6 * min(1.0, t / 0.08)
            seg.append(amp * math.sin(phase + index * math.sin(phase)))
        seg = swept(seg, "lp", lambda t: 600 + 1400 * min(1.0, t / 0.1), lambda t: 1.4)
        mix(out, fade_edges(seg, in_ms=0, out_ms=20), int(at * RATE), 1.0)
    return fade_edges(normalise(out, 0.8), in_ms=1, out_ms=30)


def brass(freq, seconds, release_at):
    out, phase = [], 0.0
    for i in range(int(RATE * seconds)):
        t = i / RATE
        amp = min(1.0, t / 0.03)
        if t > release_at:
            amp *= math.exp(-(t - release_at) * 18)
        phase += TAU * freq / RATE
        out.append(amp * math.sin(phase + 2.2 * amp * math.sin(phase)))
    return out


def unlock_fanfare():
    out = silence(1.9)
    for at, name, hold in ((0.0, "G4", 0.1), (0.12, "C5", 0.1), (0.24, "E5", 0.1), (0.36, "G5", 0.32)):
        mix(out, brass(note(name), hold + 0.3, hold), int(at * RATE), 0.55)
    for name in ("C5", "E5", "G5", "C6"):
        mix(out, brass(note(name), 1.1, 0.75), int(0.74 * RATE), 0.22)
        mix(out, bell(note(name) * 2, 1.1, decay=3.5), int(0.74 * RATE), 0.12)
    rnd = noise(101)
    for k in range(8):
        at = 0.8 + 0.09 * k + uniform(rnd, 0, 0.03)
        mix(out, bell(note(("C7", "D7", "E7", "G7")[k % 4]), 0.35, decay=12), int(at * RATE), 0.1)
    out = filtered(out, "lp", 7500)
    return fade_edges(normalise(out, 0.9), in_ms=0.5, out_ms=40)


def whoosh():
    n = int(RATE * 0.45)
    # Air through two band-passes whose centre rises and settles back a little.
    centre = lambda t: 350 + 2300 * math.sin(math.pi * 0.5 * min(1.0, t / 0.26)) - 500 * max(0.0, t - 0.26) / 0.19
    air = swept(swept(white(n, 111), "bp", centre, lambda t: 2.4), "bp", centre, lambda t: 2.4)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        swell = math.sin(math.pi * min(1.0, t / 0.44)) ** 2
        out[i] = air[i] * swell
    mix(out, bubble(700, 1.2, 0.08, 40), int(0.28 * RATE), 0.05)
    out = filtered(out, "lp", 8000)
    return fade_edges(normalise(out, 0.8), in_ms=2, out_ms=10)


def room_ambience(rate=16000):
    seconds = 8
    n = rate * seconds
    tone_bed = filtered(filtered(white(n, 121), "lp", 380, rate=rate, loop=True), "lp", 380, rate=rate, loop=True)
    top = max(abs(s) for s in tone_bed) or 1.0
    out = [0.3 * s / top for s in tone_bed]
    # A soft pad: every frequency is a whole number of cycles per 8 s (k / 8 Hz),
    # the pairs beat once per loop, the swells are whole cycles too.
    pad = [(1047 / 8, 0.5, 0.0), (1568 / 8, 0.35, 1.7), (2093 / 8, 0.28, 3.1), (2637 / 8, 0.2, 4.4)]
    for i in range(n):
        t = i / rate
        s = 0.0
        for f, g, ph in pad:
            swell = 0.6 + 0.4 * math.sin(TAU * t / seconds + ph)
            s += g * swell * (math.sin(TAU * f * t) + 0.6 * math.sin(TAU * (f + 1 / seconds) * t + ph))
        out[i] += 0.22 * s
    # Two far-off chimes; their tails wrap round the loop's end.
    for at, name in ((1.5, "E5"), (5.5, "G5")):
        mix(out, bell(note(name), 3.0, decay=1.6), int(at * rate), 0.12, wrap=True)
    return normalise(out, 0.5)


SOUNDS = [
    # file, maker, sample rate, loop
    ("Click", click, RATE, False),
    ("Pop", pop, RATE, False),
    ("Brush Scrub", brush_scrub, RATE, True),
    ("Hook Squelch", hook_squelch, RATE, False),
    ("Hook Pop", hook_pop, RATE, False),
    ("Hair Pluck", hair_pluck, RATE, False),
    ("Laser Hum", laser_hum, 22050, True),
    ("Laser Sizzle", laser_sizzle, RATE, True),
    ("Pimple Squish", pimple_squish, RATE, False),
    ("Burst Splat", burst_splat, RATE, False),
    ("Collect Tick", collect_tick, RATE, False),
    ("Win Jingle", win_jingle, RATE, False),
    ("Fail Sting", fail_sting, RATE, False),
    ("Unlock Fanfare", unlock_fanfare, RATE, False),
    ("Whoosh", whoosh, RATE, False),
    ("Room Ambience", room_ambience, 16000, True),
]

# ---------------------------------------------------------------- output and checks


def pcm16(samples):
    return [max(-32767, min(32767, int(round(s * 32767)))) for s in samples]


# Vorbis quality (oggenc -q): about 80 kbit/s for these mono sounds, an eighth of the PCM.
QUALITY = 4


def write(name, samples, rate, work):
    wav = os.path.join(work, name + ".wav")
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", v) for v in pcm16(samples)))
    path = os.path.join(OUT, name + ".ogg")
    # A fixed stream serial number: the same bytes on every run.
    subprocess.run(["oggenc", "--quiet", "-q", str(QUALITY), "--serial", "1",
                    "-o", path, wav], check=True)
    print("wrote", os.path.relpath(path), len(samples), "frames", os.path.getsize(path), "bytes")


def centroid(samples, rate, size=1024):
    """Mean spectral centroid (Hz) over a few Hann windows: how bright a sound is."""
    window = [0.5 - 0.5 * math.cos(TAU * j / size) for j in range(size)]
    starts = range(0, max(1, len(samples) - size), max(1, (len(samples) - size) // 6))
    total = weight = 0.0
    for start in starts:
        frame = samples[start:start + size]
        frame = [frame[j] * window[j] if j < len(frame) else 0.0 for j in range(size)]
        for k in range(1, size // 2, 3):
            w = TAU * k / size
            re = sum(frame[j] * math.cos(w * j) for j in range(size))
            im = sum(frame[j] * math.sin(w * j) for j in range(size))
            mag = math.hypot(re, im)
            total += mag * k * rate / size
            weight += mag
    return total / weight if weight else 0.0


def check(name, samples, rate, loop):
    q = [v / 32767 for v in pcm16(samples)]
    peak = max(abs(v) for v in q)
    rms = math.sqrt(sum(v * v for v in q) / len(q))
    db = lambda x: 20 * math.log10(x) if x > 0 else -999
    line = "%-15s %5.2f s %6d Hz  peak %6.1f dBFS  rms %6.1f dBFS  centroid %5.0f Hz" % (
        name, len(q) / rate, rate, db(peak), db(rms), centroid(q, rate))
    if loop:
        # The bend across the seam (second difference), ranked among the
        # sound's own: a seamless loop ranks like any other sample, a click near 100 %.
        bend = lambda a, b, c: abs(a - 2 * b + c)
        seam = max(bend(q[-2], q[-1], q[0]), bend(q[-1], q[0], q[1]))
        rank = sum(1 for i in range(2, len(q)) if bend(q[i - 2], q[i - 1], q[i]) < seam) / (len(q) - 2)
        line += "  seam bend at %3.0f %%" % (100 * rank)
    else:
        line += "  ends %.4f %.4f" % (abs(q[0]), abs(q[-1]))
    print(line)


if __name__ == "__main__":
    checking = "--check" in sys.argv[1:]
    if not checking:
        if not shutil.which("oggenc"):
            sys.exit("make-sounds: oggenc is missing (apt-get install vorbis-tools)")
        os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, make, rate, loop in SOUNDS:
            samples = make(rate) if rate != RATE else make()
            if checking:
                check(name, samples, rate, loop)
            else:
                write(name, samples, rate, work)
