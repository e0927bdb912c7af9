#!/usr/bin/env python3
"""Synthesises the game's sounds into data/Resources/Audios (22050 Hz, mono, 16-bit).

Standard library only, seeded, so a run rebuilds the same files:
    python3 tools/sounds/generate.py            # all of them
    python3 tools/sounds/generate.py Music      # those whose path contains "Music"

Loops (engine, tyres, music) are built on a circular buffer: a tail that runs past the end is
added at the start, and filters run until they settle, so the seam cannot be heard.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files, paths  # noqa: E402

RATE = 22050
TAU = 2 * math.pi
ROOT = os.path.join(paths.RESOURCES, "Audios")


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buf, start, samples, gain=1.0, wrap=False):
    """Mixes `samples` in at `start`, fading their last few milliseconds so a cut-off tail cannot click."""
    n = len(buf)
    m = len(samples)
    fade = max(1, min(int(0.006 * RATE), m // 4))
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        g = gain if i < m - fade else gain * (m - i) / fade
        buf[j] += s * g


def lowpass(samples, cutoff, circular=False):
    """One-pole low-pass; `circular` runs it round twice so a loop's end feeds its start."""
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    if circular:
        for s in samples:
            y += a * (s - y)
    out = []
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff, circular=False):
    low = lowpass(samples, cutoff, circular)
    return [s - l for s, l in zip(samples, low)]


def bandpass(samples, centre, q, circular=False):
    """State-variable band-pass; `centre` may be a number or a per-sample list."""
    f_of = centre if isinstance(centre, list) else None
    low = band = 0.0
    damp = 1.0 / q

    def run(record):
        nonlocal low, band
        out = []
        for i, s in enumerate(samples):
            fc = f_of[i] if f_of else centre
            f = 2 * math.sin(math.pi * min(fc, RATE / 4) / RATE)
            low += f * band
            high = s - low - damp * band
            band += f * high
            if record:
                out.append(band)
        return out

    if circular:
        run(False)
    return run(True)


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def envelope(n, attack, decay_tau, hold=0.0):
    """Linear attack, optional hold, exponential decay (seconds)."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay_tau * RATE)))
    return out


def fade_out(samples, seconds):
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - n + i] *= 1 - i / n
    return samples


def normalise(samples, peak=0.9, drive=0.0):
    if drive > 0:
        k = math.tanh(drive)
        samples = [math.tanh(drive * s) / k for s in samples]
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def write(path, samples):
    full = os.path.join(ROOT, path + ".wav")
    files.write_wav(full, samples, RATE)
    print(f"{path}.wav  {len(samples) / RATE:.2f} s  {os.path.getsize(full) // 1024} KiB")


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---------------------------------------------------------------- engine loops

def engine_loop(period, cycles, formant, brightness, rng):
    """Four-cylinder firing pulses at 22050/period Hz: the car sets the pitch by revs."""
    n = period * cycles
    buf = [0.0] * n
    # Uneven cylinders give the half-order rumble of a real engine.
    pattern = [1.0, 0.82, 0.94, 0.76]
    for c in range(cycles):
        amp = pattern[c % 4] * rng.uniform(0.9, 1.1)
        start = c * period + rng.randint(-2, 2)
        length = period * 2
        pulse = []
        for i in range(length):
            t = i / RATE
            body = math.exp(-i / (period * 0.28)) * math.sin(TAU * formant * t)
            thump = math.exp(-i / (period * 0.5)) * math.sin(TAU * (RATE / period) * 0.5 * t + 0.3)
            pulse.append(amp * (body + 0.6 * thump))
        add(buf, start % n, pulse, wrap=True)
        # Combustion noise rides on each pulse.
        burst = noise(period, rng)
        env = [math.exp(-i / (period * 0.15)) for i in range(period)]
        add(buf, start % n, [b * e for b, e in zip(burst, env)], gain=0.35 * amp, wrap=True)
    buf = lowpass(buf, brightness, circular=True)
    buf = highpass(buf, 25, circular=True)
    return normalise(buf, 0.8, drive=1.6)


# ---------------------------------------------------------------- one-shots

def gear_shift(rng):
    out = silence(0.45)

    def clunk(at, f, gain):
        n = int(0.07 * RATE)
        tone = [math.exp(-i / (0.018 * RATE)) * (math.sin(TAU * f * i / RATE) + 0.5 * math.sin(TAU * f * 2.7 * i / RATE))
                for i in range(n)]
        click = highpass(noise(int(0.006 * RATE), rng), 2500)
        add(out, int(at * RATE), tone, gain)
        add(out, int(at * RATE), click, gain * 0.7)

    clunk(0.0, 140, 1.0)
    clunk(0.11, 180, 0.6)
    # Blow-off hiss as the throttle closes.
    n = int(0.3 * RATE)
    hiss = bandpass(noise(n, rng), 3200, 1.5)
    env = envelope(n, 0.02, 0.09)
    add(out, int(0.14 * RATE), [h * e for h, e in zip(hiss, env)], 0.9)
    return normalise(fade_out(out, 0.05), 0.85)


def crash_thud(rng):
    out = silence(1.1)
    n = len(out)
    # The body of the hit: a falling low thump.
    phase = 0.0
    thump = []
    for i in range(int(0.6 * RATE)):
        f = 35 + 60 * math.exp(-i / (0.06 * RATE))
        phase += TAU * f / RATE
        thump.append(math.sin(phase) * math.exp(-i / (0.14 * RATE)))
    add(out, 0, thump, 1.0)
    crunch = lowpass(noise(int(0.3 * RATE), rng), 900)
    add(out, 0, [c * math.exp(-i / (0.05 * RATE)) for i, c in enumerate(crunch)], 2.2)
    # Panels rattle and bits of trim fall: sparse crackles and a short metallic ring.
    for _ in range(40):
        at = int(abs(rng.gauss(0.05, 0.18)) * RATE)
        if at >= n - 400:
            continue
        k = highpass(noise(rng.randint(60, 300), rng), 1800)
        add(out, at, [s * math.exp(-i / 80) for i, s in enumerate(k)], rng.uniform(0.1, 0.35) * math.exp(-at / (0.4 * RATE)))
    ring = [0.0] * int(0.7 * RATE)
    for f, tau, g in ((431, 0.25, 0.15), (1173, 0.16, 0.1), (2251, 0.09, 0.07)):
        for i in range(len(ring)):
            ring[i] += g * math.sin(TAU * f * i / RATE) * math.exp(-i / (tau * RATE))
    add(out, int(0.01 * RATE), ring)
    return normalise(fade_out(out, 0.1), 0.95, drive=1.2)


def tyre_screech_loop(rng):
    seconds = 1.2  # every partial and wobble below completes whole cycles in this time
    n = int(seconds * RATE)
    out = [0.0] * n
    # The squeal: a rubber "string" near 1.1 kHz whose pitch wanders as the grip comes and goes.
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 1100 + 70 * math.sin(TAU * t / seconds * 3) + 35 * math.sin(TAU * t / seconds * 8 + 1.0) \
            + 15 * math.sin(TAU * t / seconds * 19 + 2.0)
        phase += TAU * f / RATE
        am = 0.7 + 0.2 * math.sin(TAU * t / seconds * 5) + 0.1 * math.sin(TAU * t / seconds * 23)
        out[i] = am * (math.sin(phase) + 0.45 * math.sin(2 * phase + 0.5) + 0.2 * math.sin(3 * phase + 1.1))
    # Rough rubber on asphalt underneath.
    rough = bandpass(noise(n, rng), 2200, 2.5, circular=True)
    for i in range(n):
        out[i] = out[i] + 0.55 * rough[i]
    return normalise(lowpass(out, 6000, circular=True), 0.7, drive=1.3)


def nitro_whoosh(rng):
    seconds = 1.4
    n = int(seconds * RATE)
    centre = [300 + 2600 * (1 - math.exp(-i / (0.35 * RATE))) for i in range(n)]
    air = bandpass(noise(n, rng), centre, 1.2)
    env = envelope(n, 0.06, 0.45, hold=0.25)
    rumble = lowpass(noise(n, rng), 120)
    out = [a * e + 1.5 * r * e for a, e, r in zip(air, env, rumble)]
    # A pop at the start: the valve opening.
    pop = [math.sin(TAU * 90 * i / RATE) * math.exp(-i / (0.02 * RATE)) for i in range(int(0.1 * RATE))]
    add(out, 0, pop, 0.8)
    return normalise(fade_out(out, 0.2), 0.85)


def coin_pickup(rng):
    out = silence(0.45)

    def note(at, f, dur, gain):
        m = int(dur * RATE)
        attack = 0.0015 * RATE
        tone = [(math.sin(TAU * f * i / RATE) + 0.3 * math.sin(TAU * 2 * f * i / RATE) + 0.12 * math.sin(TAU * 3 * f * i / RATE))
                * math.exp(-i / (dur * 0.45 * RATE)) * min(1.0, i / attack) for i in range(m)]
        add(out, int(at * RATE), tone, gain)

    note(0.0, midi_hz(83), 0.08, 0.8)   # B5
    note(0.07, midi_hz(88), 0.36, 1.0)  # E6
    note(0.07, midi_hz(95), 0.2, 0.18)  # a glint above
    return normalise(out, 0.8)


def ui_click(rng):
    m = int(0.045 * RATE)
    tone = [math.sin(TAU * 1900 * i / RATE) * math.exp(-i / (0.006 * RATE)) for i in range(m)]
    tick = highpass(noise(m, rng), 3000)
    out = [t + 0.4 * k * math.exp(-i / (0.002 * RATE)) for i, (t, k) in enumerate(zip(tone, tick))]
    return normalise(out, 0.7)


def beep(f, seconds):
    m = int(seconds * RATE)
    out = [(math.sin(TAU * f * i / RATE) + 0.25 * math.sin(TAU * 2 * f * i / RATE)) for i in range(m)]
    env = envelope(m, 0.005, seconds * 0.5, hold=seconds * 0.3)
    return normalise(fade_out([o * e for o, e in zip(out, env)], 0.03), 0.75)


def camera_shutter(rng):
    """A speed camera's shot: a short noise click, the shutter's second blade, then a bright chime."""
    n = int(0.7 * RATE)
    out = silence(0.7)
    click = [x * e for x, e in zip(highpass(noise(int(0.03 * RATE), rng), 2500), envelope(int(0.03 * RATE), 0.001, 0.006))]
    add(out, 0, click, 0.9)
    add(out, int(0.045 * RATE), click, 0.6)
    for f, start in ((1568, 0.09), (2093, 0.16)):
        m = int(0.45 * RATE)
        tone = [math.sin(TAU * f * i / RATE) for i in range(m)]
        add(out, int(start * RATE), [t * e for t, e in zip(tone, envelope(m, 0.004, 0.12))], 0.45)
    return normalise(out[:n], 0.8)


# ---------------------------------------------------------------- garage music

BPM = 120
BEAT = 60 / BPM  # 11025 samples


def music_loop(rng):
    """Twelve bars of a laid-back electro groove in A minor: A, A with arpeggio, then a lifted B."""
    bars = 12
    n = int(bars * 4 * BEAT * RATE)
    drums = [0.0] * n
    bass = [0.0] * n
    pad = [0.0] * n
    arp = [0.0] * n
    lead = [0.0] * n

    def at(beat):
        return int(round(beat * BEAT * RATE)) % n

    # Chords as MIDI notes; the root is played by the bass.
    am7, fmaj7, c, g = [57, 60, 64, 67], [53, 57, 60, 64], [48, 52, 55, 60], [55, 59, 62, 67]
    em7, am = [52, 55, 59, 62], [57, 60, 64, 69]
    progression = [am7, fmaj7, c, g, am7, fmaj7, c, g, fmaj7, g, em7, am]

    kick = []
    phase = 0.0
    for i in range(int(0.35 * RATE)):
        f = 48 + 110 * math.exp(-i / (0.03 * RATE))
        phase += TAU * f / RATE
        kick.append(math.sin(phase) * math.exp(-i / (0.12 * RATE)))
    snare_n = int(0.22 * RATE)
    snare = [0.55 * s * math.exp(-i / (0.055 * RATE)) + 0.5 * math.sin(TAU * 190 * i / RATE) * math.exp(-i / (0.03 * RATE))
             for i, s in enumerate(bandpass(noise(snare_n, rng), 1700, 0.7))]
    hat = [s * math.exp(-i / (0.012 * RATE)) for i, s in enumerate(highpass(noise(int(0.06 * RATE), rng), 7000))]
    open_hat = [s * math.exp(-i / (0.09 * RATE)) for i, s in enumerate(highpass(noise(int(0.25 * RATE), rng), 6000))]

    for bar in range(bars):
        b0 = bar * 4
        for beat in range(4):
            add(drums, at(b0 + beat), kick, 0.9, wrap=True)
            add(drums, at(b0 + beat + 0.5), open_hat if (beat == 3 and bar % 2 == 1) else hat, 0.22, wrap=True)
            if bar >= 4:
                add(drums, at(b0 + beat + 0.25), hat, 0.08, wrap=True)
                add(drums, at(b0 + beat + 0.75), hat, 0.1, wrap=True)
        add(drums, at(b0 + 1), snare, 0.55, wrap=True)
        add(drums, at(b0 + 3), snare, 0.55, wrap=True)
        if bar % 4 == 3:  # a fill into the next phrase
            add(drums, at(b0 + 3.5), snare, 0.3, wrap=True)
            add(drums, at(b0 + 3.75), snare, 0.4, wrap=True)

    def saw_note(buf, start_beat, beats, note, gain, cutoff, attack, release, detune=0.0):
        f = midi_hz(note)
        m = int((beats + release) * BEAT * RATE)
        hold = beats * BEAT * RATE
        out = []
        phases = [rng.random() for _ in range(2)]
        for i in range(m):
            s = 0.0
            for k, d in enumerate((-detune, detune) if detune else (0.0,)):
                phases[k] = (phases[k] + f * (1 + d) / RATE) % 1.0
                s += 2 * phases[k] - 1
            env = min(1.0, i / (attack * RATE + 1))
            if i > hold:
                env *= math.exp(-(i - hold) / (release * BEAT * RATE * 0.3 + 1))
            out.append(s * env)
        add(buf, at(start_beat), lowpass(out, cutoff), gain, wrap=True)

    # Bass: root on the beat, an octave hop on the off-beats, a passing note at the bar's end.
    rhythm = [(0, 0.45, 0), (0.5, 0.25, 12), (1.5, 0.4, 0), (2, 0.45, 0), (2.5, 0.25, 12), (3, 0.3, 0), (3.5, 0.4, 7)]
    for bar, chord in enumerate(progression):
        root = 36 + chord[0] % 12  # C2 to B2: low, and still there on small speakers
        for off, length, interval in rhythm:
            saw_note(bass, bar * 4 + off, length, root + interval, 0.5, 420, 0.003, 0.15)

    # Pad: the chord held over the bar with a slow swell.
    for bar, chord in enumerate(progression):
        for note in chord:
            saw_note(pad, bar * 4, 3.8, note, 0.12, 1100 if bar < 8 else 1600, 0.35, 0.6, detune=0.004)

    # Arpeggio from bar 5: plucked chord tones in sixteenths, with an echo.
    def pluck(buf, start_beat, note, gain):
        f = midi_hz(note)
        period = RATE / f
        m = int(0.5 * RATE)
        # Karplus-Strong string: a burst of noise in a damped delay line.
        line = [rng.uniform(-1, 1) for _ in range(int(period))]
        out = []
        for i in range(m):
            j = i % len(line)
            nxt = line[(i + 1) % len(line)]
            v = 0.5 * (line[j] + nxt) * 0.996
            out.append(line[j])
            line[j] = v
        add(buf, at(start_beat), out, gain, wrap=True)

    pattern = [0, 1, 2, 3, 2, 1, 2, 3]
    for bar in range(4, bars):
        chord = progression[bar]
        for step in range(16):
            note = chord[pattern[step % 8]] + 12
            pluck(arp, bar * 4 + step * 0.25, note, 0.28 if step % 4 == 0 else 0.18)
    delay = int(0.75 * BEAT * RATE)
    echo = arp[:]
    for _ in range(2):  # circular: the echo of the last bar sounds over the first
        for i in range(n):
            echo[i] = arp[i] + 0.35 * echo[i - delay]
    arp = echo

    # Lead melody over the lifted last four bars.
    melody = [  # (beat in the section, length in beats, MIDI note)
        (0, 1, 72), (1, 0.5, 74), (1.5, 1.5, 76), (3, 1, 72),
        (4, 1.5, 74), (5.5, 0.5, 76), (6, 2, 79),
        (8, 1, 76), (9, 0.5, 74), (9.5, 1.5, 71), (11, 1, 72),
        (12, 2, 69), (14, 1, 71), (15, 1, 72),
    ]
    for beat, length, note in melody:
        f = midi_hz(note)
        m = int((length + 0.5) * BEAT * RATE)
        hold = length * BEAT * RATE
        out = []
        for i in range(m):
            t = i / RATE
            vib = 1 + 0.004 * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.25)
            s = math.sin(TAU * f * vib * t) + 0.35 * math.sin(TAU * 2 * f * vib * t) + 0.15 * math.sin(TAU * 3 * f * vib * t)
            env = min(1.0, i / (0.02 * RATE))
            if i > hold:
                env *= math.exp(-(i - hold) / (0.08 * RATE))
            out.append(s * env)
        add(lead, at(32 + beat), out, 0.22, wrap=True)

    pad = lowpass(pad, 3000, circular=True)
    mix = [d + b + p + a + l for d, b, p, a, l in zip(drums, bass, pad, arp, lead)]
    return normalise(mix, 0.89, drive=1.1)


# ---------------------------------------------------------------- world props and pickups

def explosion(rng):
    """A barrel going up: a crack, a deep boom that rolls off, and debris."""
    out = silence(2.4)
    n = len(out)
    crack = highpass(noise(int(0.05 * RATE), rng), 1500)
    add(out, 0, [c * math.exp(-i / (0.008 * RATE)) for i, c in enumerate(crack)], 1.4)
    boom = lowpass(noise(int(2.2 * RATE), rng), 160)
    add(out, 0, [b * e for b, e in zip(boom, envelope(len(boom), 0.004, 0.45))], 5.0)
    phase = 0.0
    body = []
    for i in range(int(1.2 * RATE)):
        f = 28 + 70 * math.exp(-i / (0.09 * RATE))
        phase += TAU * f / RATE
        body.append(math.sin(phase) * math.exp(-i / (0.35 * RATE)))
    add(out, 0, body, 1.2)
    for _ in range(30):
        at = int(abs(rng.gauss(0.25, 0.35)) * RATE)
        if at >= n - 600:
            continue
        k = bandpass(noise(rng.randint(150, 500), rng), rng.uniform(600, 2400), 3)
        add(out, at, [s * math.exp(-i / 120) for i, s in enumerate(k)], rng.uniform(0.2, 0.6) * math.exp(-at / (0.8 * RATE)))
    return normalise(fade_out(out, 0.4), 0.95, drive=1.6)


def box_impact(rng):
    """A cardboard crate smashed at speed: a dull thump and a papery scatter."""
    out = silence(0.7)
    thump = [math.sin(TAU * (70 + 80 * math.exp(-i / (0.03 * RATE))) * i / RATE) * math.exp(-i / (0.07 * RATE))
             for i in range(int(0.3 * RATE))]
    add(out, 0, thump, 1.0)
    rustle = bandpass(noise(int(0.6 * RATE), rng), 1800, 0.8)
    add(out, int(0.01 * RATE), [r * e for r, e in zip(rustle, envelope(len(rustle), 0.002, 0.12))], 1.6)
    return normalise(fade_out(out, 0.1), 0.9, drive=0.8)


def gravity_sweep(rng, rising):
    """Weightlessness starting (rising) or ending (falling): a filtered sweep with a soft shimmer."""
    seconds = 0.9 if rising else 0.8
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        k = t if rising else 1 - t
        f = 110 * 2 ** (2.5 * k)
        phase += TAU * f / RATE
        out.append(math.sin(phase) + 0.3 * math.sin(2.01 * phase) + 0.15 * math.sin(3.02 * phase))
    air = bandpass(noise(n, rng), [400 + 2400 * ((i / n) if rising else 1 - i / n) for i in range(n)], 2)
    env = envelope(n, 0.08 if rising else 0.01, seconds * 0.6, hold=seconds * 0.3)
    mix = [(o * 0.6 + a * 0.5) * e for o, a, e in zip(out, air, env)]
    return normalise(fade_out(mix, 0.15), 0.7)


def gravity_loop(rng):
    """The hum inside a zero-gravity area: two detuned tones that beat, and a slow wobble; loops."""
    seconds = 4.0
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        # Whole cycles in the loop's length for every part, so the seam is clean.
        wob = 1 + 0.25 * math.sin(TAU * 0.5 * t)
        s = math.sin(TAU * 220 * t) + math.sin(TAU * 221.5 * t) + 0.4 * math.sin(TAU * 330 * t) * wob
        out.append(s * (0.8 + 0.2 * math.sin(TAU * 1.0 * t)))
    air = bandpass(noise(n, rng), 1200, 1.5, circular=True)
    return normalise([o + 0.6 * a for o, a in zip(out, air)], 0.5)


def music_intro(rng, root, bars):
    """A lead-in for a music loop: a pad in A minor that opens its filter, a riser and a closing hit."""
    n = int(bars * 4 * BEAT * RATE)
    pad = [0.0] * n
    for note in (root, root + 3, root + 7, root + 12):
        f = midi_hz(note)
        for i in range(n):
            t = i / RATE
            pad[i] += math.sin(TAU * f * t) + 0.4 * math.sin(TAU * 2 * f * t + 0.3) + 0.2 * math.sin(TAU * 3 * f * t)
    cut = [300 + 3500 * (i / n) ** 2 for i in range(n)]
    pad = bandpass(pad, cut, 0.9)
    env = [min(1.0, i / (0.5 * RATE)) for i in range(n)]
    riser = bandpass(noise(n, rng), [500 + 6000 * (i / n) ** 3 for i in range(n)], 3)
    mix = [p * e * 0.5 + r * (i / n) ** 2 * 0.8 for i, (p, e, r) in enumerate(zip(pad, env, riser))]
    # Kicks on the last bar's beats count the loop in.
    for beat in range(4):
        at = int((bars - 1) * 4 * BEAT * RATE + beat * BEAT * RATE)
        kick = [math.sin(TAU * (50 + 90 * math.exp(-i / (0.02 * RATE))) * i / RATE) * math.exp(-i / (0.12 * RATE))
                for i in range(int(0.35 * RATE))]
        add(mix, at, kick, 0.9)
    return normalise(mix, 0.85, drive=0.9)


def drive_loop(rng):
    """Eight bars for driving in free roam: four-on-the-floor, off-beat bass and hats in A minor."""
    bars = 8
    n = int(bars * 4 * BEAT * RATE)
    mix = [0.0] * n

    def at(beat):
        return int(round(beat * BEAT * RATE)) % n

    kick = [math.sin(TAU * (48 + 100 * math.exp(-i / (0.018 * RATE))) * i / RATE) * math.exp(-i / (0.14 * RATE))
            for i in range(int(0.4 * RATE))]
    hat = highpass(noise(int(0.06 * RATE), rng), 6000)
    hat = [h * math.exp(-i / (0.012 * RATE)) for i, h in enumerate(hat)]
    snare_noise = bandpass(noise(int(0.25 * RATE), rng), 1800, 0.7)
    snare = [s * math.exp(-i / (0.05 * RATE)) for i, s in enumerate(snare_noise)]
    roots = [45, 45, 41, 43, 45, 45, 40, 43]  # A A F G A A E G
    for bar in range(bars):
        for beat in range(4):
            b = bar * 4 + beat
            add(mix, at(b), kick, 0.9, wrap=True)
            add(mix, at(b + 0.5), hat, 0.25, wrap=True)
            if beat % 2 == 1:
                add(mix, at(b), snare, 0.45, wrap=True)
            f = midi_hz(roots[bar])
            m = int(0.45 * BEAT * RATE)
            tone = [(math.sin(TAU * f * i / RATE) + 0.5 * math.sin(TAU * 2 * f * i / RATE)) * math.exp(-i / (0.12 * RATE))
                    for i in range(m)]
            add(mix, at(b + 0.5), tone, 0.5, wrap=True)
    return normalise(mix, 0.85, drive=1.0)


def props_sounds():
    return [
        ("TntExplosion", explosion),
        ("BoxImpact", box_impact),
        ("GravityLoopUp", lambda r: gravity_sweep(r, True)),
        ("GravityDown", lambda r: gravity_sweep(r, False)),
        ("GravityLoop", gravity_loop),
        ("Music/GarageIntro", lambda r: music_intro(r, 57, 2)),
        ("Music/FreeroamIntro", lambda r: music_intro(r, 52, 2)),
        ("Music/FreeroamLoop", drive_loop),
    ]


# ---------------------------------------------------------------- all of them

def crash_human(rng, pitch, glide, vowels, seconds):
    """A driver's startled cry after a crash: a glottal buzz whose pitch jumps up and falls away,
    through vowel formants that move from the first set to the last ("oh", "ah", "whoa")."""
    n = int(seconds * RATE)
    buzz = []
    phase = 0.0
    for i in range(n):
        t = i / n
        # Up at the start, then falling, with a little vibrato and jitter.
        f = pitch * (1 + glide * math.sin(math.pi * min(1.0, t * 2.2)) - 0.35 * t) * (1 + 0.02 * math.sin(TAU * 6 * i / RATE))
        f *= 1 + rng.uniform(-0.01, 0.01)
        phase += f / RATE
        phase -= math.floor(phase)
        buzz.append(2 * phase - 1 - 0.5 * math.sin(TAU * phase))
    breath = lowpass(noise(n, rng), 3000)
    source = [b + 0.08 * h for b, h in zip(buzz, breath)]
    out = [0.0] * n
    for k in range(3):
        track = []
        for i in range(n):
            t = i / n
            a, b = vowels[0][k], vowels[-1][k]
            track.append(a + (b - a) * t)
        gain = (1.0, 0.55, 0.3)[k]
        band = bandpass(source, track, 6 + 3 * k)
        for i in range(n):
            out[i] += band[i] * gain
    env = envelope(n, 0.03, seconds * 0.45, hold=seconds * 0.2)
    return normalise(fade_out([o * e for o, e in zip(out, env)], 0.08), 0.85, drive=0.6)


def small_crash(rng):
    """A light knock: bumper against something soft."""
    n = int(0.45 * RATE)
    thump = [math.sin(TAU * (70 + 50 * math.exp(-i / (0.03 * RATE))) * i / RATE) * math.exp(-i / (0.07 * RATE))
             for i in range(n)]
    knock = lowpass(noise(n, rng), 1400)
    out = [t + 0.8 * k * math.exp(-i / (0.025 * RATE)) for i, (t, k) in enumerate(zip(thump, knock))]
    return normalise(fade_out(out, 0.05), 0.8)


def tire_blow(rng):
    """A tyre bursting: a sharp bang and the hiss of the air going."""
    n = int(1.2 * RATE)
    out = [0.0] * n
    bang = highpass(noise(int(0.08 * RATE), rng), 300)
    add(out, 0, [b * math.exp(-i / (0.012 * RATE)) for i, b in enumerate(bang)], 1.6)
    low = [math.sin(TAU * (55 + 90 * math.exp(-i / (0.02 * RATE))) * i / RATE) * math.exp(-i / (0.09 * RATE))
           for i in range(int(0.4 * RATE))]
    add(out, 0, low, 0.9)
    hiss = highpass(noise(n, rng), 2500)
    add(out, int(0.03 * RATE), [h * 0.35 * math.exp(-i / (0.35 * RATE)) for i, h in enumerate(hiss)])
    return normalise(fade_out(out, 0.15), 0.95, drive=1.0)


def crash_human_sounds():
    """The cries the pause menu's crash handler picks from, and the small crash and tyre blow."""
    oh, ah, uh = (450, 800, 2600), (750, 1200, 2600), (350, 1100, 2500)
    return [
        ("CrashHuman/Oh", lambda r: crash_human(r, 190, 0.5, [oh, oh], 0.55)),
        ("CrashHuman/Ah", lambda r: crash_human(r, 230, 0.6, [ah, uh], 0.6)),
        ("CrashHuman/Whoa", lambda r: crash_human(r, 170, 0.45, [uh, ah], 0.75)),
        ("CrashHuman/Ouch", lambda r: crash_human(r, 260, 0.7, [ah, oh], 0.45)),
        ("SmallCrash", small_crash),
        ("TireBlow", tire_blow),
    ]


def main():
    rng = random.Random(20240917)
    sounds = [
        ("GeneralClick", ui_click),
        ("Engine/EngineLow", lambda r: engine_loop(600, 36, 110, 900, r)),
        ("Engine/EngineMid", lambda r: engine_loop(400, 56, 190, 1400, r)),
        ("Engine/EngineHigh", lambda r: engine_loop(256, 84, 330, 2200, r)),
        ("GearShift", gear_shift),
        ("CrashThud", crash_thud),
        ("TyreScreech", tyre_screech_loop),
        ("NitroWhoosh", nitro_whoosh),
        ("CoinPickup", coin_pickup),
        ("Three", lambda r: beep(660, 0.25)),
        ("Two", lambda r: beep(660, 0.25)),
        ("One", lambda r: beep(660, 0.25)),
        ("Go", lambda r: beep(1320, 0.6)),
        ("Music/GarageLoop", music_loop),
    ] + props_sounds() + crash_human_sounds() + [("SpeedCaptured", camera_shutter)]
    only = sys.argv[1:]
    for path, make in sounds:
        # Each sound draws from its own stream, so regenerating one leaves the others alone.
        r = random.Random(f"{rng.random()}:{path}")
        if only and not any(o in path for o in only):
            continue
        write(path, make(r))


if __name__ == "__main__":
    main()
