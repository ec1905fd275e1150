#!/usr/bin/env python3
"""Renders the game's sound effects and music loops from patch files.

Each patch (tools/sfxsynth/patches/*.json) describes one clip as layers of
tones (sine, triangle, square, saw, FM), filtered noise and patterns of notes,
each under an envelope. The renderer is deterministic: the same patch gives
the same samples, byte for byte, on every run (its noise comes from its own
seeded generator, never from the clock). Output is 16-bit PCM mono WAV under
assets/Sounds/, normalised to the patch's peak so nothing clips.

    python3 tools/sfxsynth/sfxsynth.py            # render every patch
    python3 tools/sfxsynth/sfxsynth.py --check    # render to memory, compare with the files
    python3 tools/sfxsynth/sfxsynth.py hit.json   # render some patches only

Standard library only.
"""

import argparse
import copy
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PATCHES = os.path.join(HERE, "patches")
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sounds"))


class Rng:
    """A small xorshift generator, so noise is the same on every Python."""

    def __init__(self, seed):
        self.state = (int(seed) * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next_u32(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, lo=0.0, hi=1.0):
        return lo + (hi - lo) * (self.next_u32() / 4294967296.0)

    def bipolar(self):
        return self.uniform(-1.0, 1.0)


# ---- parameters ---------------------------------------------------------------

def ramp(value, t, dur, shape="exp"):
    """A number, or [start, end] swept over the layer's duration."""
    if not isinstance(value, list):
        return float(value)
    a, b = float(value[0]), float(value[1])
    u = 0.0 if dur <= 0 else min(max(t / dur, 0.0), 1.0)
    if shape == "exp" and a > 0 and b > 0:
        return a * (b / a) ** u
    return a + (b - a) * u


def envelope(env, t, dur):
    """Attack to 1, hold, then a release (exponential or linear) that ends at 0 at `dur`."""
    attack = float(env.get("attack", 0.002))
    hold = float(env.get("hold", 0.0))
    if "hold_frac" in env:  # notes of any length: hold a share of what follows the attack
        hold = float(env["hold_frac"]) * max(dur - attack, 0.0)
    sustain = float(env.get("sustain", 1.0))
    shape = env.get("shape", "exp")
    if t < 0 or t > dur:
        return 0.0
    if t < attack:
        return t / attack
    t -= attack
    if t < hold:
        return 1.0 + (sustain - 1.0) * (t / hold if hold > 0 else 1.0)
    t -= hold
    rest = max(dur - attack - hold, 1e-6)
    u = t / rest
    if shape == "lin":
        return sustain * (1.0 - u)
    # Exponential fall, with a linear fade under it so it really reaches 0.
    k = float(env.get("steep", 6.0))
    return sustain * math.exp(-k * u) * (1.0 - u)


NOTE_INDEX = {"C": 0, "C#": 1, "DB": 1, "D": 2, "D#": 3, "EB": 3, "E": 4, "F": 5, "F#": 6, "GB": 6,
              "G": 7, "G#": 8, "AB": 8, "A": 9, "A#": 10, "BB": 10, "B": 11}


def note_freq(name):
    """'A4' is 440 Hz; sharps as 'C#3', flats as 'Bb2'."""
    name = name.strip().upper()
    i = 1
    while i < len(name) and not (name[i].isdigit() or name[i] == "-"):
        i += 1
    pitch, octave = name[:i], int(name[i:])
    if pitch not in NOTE_INDEX:
        raise ValueError("unknown note " + name)
    midi = 12 * (octave + 1) + NOTE_INDEX[pitch]
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---- oscillators and filters ----------------------------------------------------

def poly_blep(phase, inc):
    """Softens the jumps of square and saw waves so they alias less."""
    if inc <= 0:
        return 0.0
    if phase < inc:
        t = phase / inc
        return t + t - t * t - 1.0
    if phase > 1.0 - inc:
        t = (phase - 1.0) / inc
        return t * t + t + t + 1.0
    return 0.0


def wave_value(wave, phase, inc):
    if wave == "sine":
        return math.sin(2.0 * math.pi * phase)
    if wave == "triangle":
        return 4.0 * abs(phase - 0.5) - 1.0
    if wave == "saw":
        return (2.0 * phase - 1.0) - poly_blep(phase, inc)
    if wave == "square":
        v = 1.0 if phase < 0.5 else -1.0
        v += poly_blep(phase, inc)
        v -= poly_blep((phase + 0.5) % 1.0, inc)
        return v
    raise ValueError("unknown wave " + wave)


class Biquad:
    """The usual second-order low-pass, high-pass and band-pass sections."""

    def __init__(self, kind, rate):
        self.kind, self.rate = kind, rate
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.b0 = self.b1 = self.b2 = self.a1 = self.a2 = 0.0

    def tune(self, cutoff, q):
        cutoff = min(max(cutoff, 20.0), self.rate * 0.45)
        w = 2.0 * math.pi * cutoff / self.rate
        cw, alpha = math.cos(w), math.sin(w) / (2.0 * max(q, 0.05))
        if self.kind == "lowpass":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        elif self.kind == "highpass":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        elif self.kind == "bandpass":
            b0, b1, b2 = alpha, 0.0, -alpha
        else:
            raise ValueError("unknown filter " + self.kind)
        a0 = 1 + alpha
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = -2 * cw / a0, (1 - alpha) / a0

    def run(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


# ---- layers -----------------------------------------------------------------------

def render_source(layer, rate, rng):
    """The samples of one tone or noise layer, from its own start (time 0)."""
    dur = float(layer["dur"])
    n = max(int(dur * rate), 1)
    env = layer.get("env", {})
    gain = float(layer.get("gain", 1.0))
    sweep = layer.get("sweep", "exp")
    out = [0.0] * n
    kind = layer["kind"]
    if kind == "tone":
        wave = layer.get("wave", "sine")
        freq = layer["freq"]
        fm = layer.get("fm")
        vib = layer.get("vibrato")
        drive = float(layer.get("drive", 0.0))
        phase, mod_phase = float(layer.get("phase", 0.0)), 0.0
        for i in range(n):
            t = i / rate
            f = ramp(freq, t, dur, sweep)
            if vib:
                f *= 1.0 + float(vib["depth"]) * math.sin(2 * math.pi * float(vib["rate"]) * t)
            if fm:
                mod_phase = (mod_phase + f * float(fm["ratio"]) / rate) % 1.0
                index = ramp(fm.get("index", 1.0), t, dur, "lin")
                f += index * f * float(fm["ratio"]) * math.cos(2 * math.pi * mod_phase)
            inc = abs(f) / rate
            v = wave_value(wave, phase, inc)
            phase = (phase + f / rate) % 1.0
            if drive > 0:
                v = math.tanh(v * (1.0 + drive)) / math.tanh(1.0 + drive)
            out[i] = v * envelope(env, t, dur) * gain
    elif kind == "noise":
        filt = layer.get("filter")
        bq = None
        if filt:
            bq = Biquad(filt["type"], rate)
        crush = int(layer.get("hold_samples", 1))  # sample-and-hold: grainier noise
        held = 0.0
        for i in range(n):
            t = i / rate
            if i % crush == 0:
                held = rng.bipolar()
            v = held
            if bq is not None:
                if i % 16 == 0:
                    bq.tune(ramp(filt["cutoff"], t, dur, "exp"), float(filt.get("q", 0.707)))
                v = bq.run(v)
            out[i] = v * envelope(env, t, dur) * gain
    else:
        raise ValueError("unknown source kind " + kind)
    return out


def mix_into(buf, samples, start, gain=1.0, wrap=False):
    n = len(buf)
    for i, v in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        if j >= 0:
            buf[j] += v * gain


def jitter_layer(template, jitter, rng):
    layer = copy.deepcopy(template)
    for key, (lo, hi) in jitter.items():
        value = rng.uniform(float(lo), float(hi))
        if key == "gain":
            layer["gain"] = float(layer.get("gain", 1.0)) * value
        elif key == "cutoff":
            f = layer["filter"]
            f["cutoff"] = [c * value for c in f["cutoff"]] if isinstance(f["cutoff"], list) else f["cutoff"] * value
        elif key == "freq":
            fr = layer["freq"]
            layer["freq"] = [c * value for c in fr] if isinstance(fr, list) else fr * value
        elif key == "dur":
            layer["dur"] = float(layer["dur"]) * value
        else:
            raise ValueError("cannot jitter " + key)
    return layer


def render_layer(buf, layer, rate, rng, wrap):
    kind = layer["kind"]
    start = int(round(float(layer.get("start", 0.0)) * rate))
    if kind in ("tone", "noise"):
        mix_into(buf, render_source(layer, rate, rng), start, 1.0, wrap)
    elif kind == "scatter":
        # Many short copies of one sound at random times: claps, crackle, coins.
        lo, hi = layer["span"]
        density = layer.get("density", {"attack": 0.1, "hold": 0.5})
        span = float(hi) - float(lo)
        placed = 0
        while placed < int(layer["count"]):
            t = rng.uniform(0.0, span)
            # Rejection sampling against the density envelope shapes the crowd's swell.
            if rng.uniform() > envelope(density, t, span):
                continue
            inst = jitter_layer(layer["sound"], layer.get("jitter", {}), rng)
            inst["start"] = float(lo) + t
            render_layer(buf, inst, rate, rng, wrap)
            placed += 1
    elif kind == "pattern":
        render_pattern(buf, layer, rate, rng, wrap)
    elif kind == "group":
        # Several layers played as one sound; a pattern or a scatter sets the
        # group's start, gain, pitch (each part keeps its "ratio" to it) and length.
        for sub in layer["layers"]:
            inst = copy.deepcopy(sub)
            inst["start"] = float(sub.get("start", 0.0)) + float(layer.get("start", 0.0))
            inst["gain"] = float(sub.get("gain", 1.0)) * float(layer.get("gain", 1.0))
            if "freq" in layer and "ratio" in sub:
                inst["freq"] = float(layer["freq"]) * float(sub["ratio"])
            if "dur" in layer and "dur" not in sub:
                inst["dur"] = layer["dur"]
            render_layer(buf, inst, rate, rng, wrap)
    else:
        raise ValueError("unknown layer kind " + kind)


def render_pattern(buf, layer, rate, rng, wrap):
    """A step sequence: one token per step, '.' rest, '-' holds the previous note,
    note names ('C3', 'A#2+C#3+E3' for a chord) or 'x' / 'X' (accent) for a drum."""
    step = 60.0 / float(layer["bpm"]) / int(layer.get("steps_per_beat", 4))
    base = float(layer.get("start", 0.0))
    for track in layer["tracks"]:
        tokens = " ".join(track["steps"]).split()
        if "length_steps" in layer and len(tokens) != int(layer["length_steps"]):
            raise ValueError("a track has %d steps, the pattern %s" % (len(tokens), layer["length_steps"]))
        gate = float(track.get("gate", 1.0))
        i = 0
        while i < len(tokens):
            tok = tokens[i]
            if tok in (".", "-"):
                i += 1
                continue
            length = 1
            while i + length < len(tokens) and tokens[i + length] == "-":
                length += 1
            accent = 1.0
            if tok in ("x", "X"):
                notes = [None]
                accent = 1.0 if tok == "X" else float(track.get("ghost", 0.6))
            else:
                notes = tok.split("+")
            for note in notes:
                inst = copy.deepcopy(track["sound"])
                if note is not None:
                    f = note_freq(note)
                    inst["freq"] = f if not isinstance(inst.get("freq"), list) else [f * r for r in inst["freq"]]
                if "gate" in track:  # pitched parts last as long as their steps; drums keep their own
                    inst["dur"] = length * step * gate + float(track.get("tail", 0.0))
                inst["gain"] = float(inst.get("gain", 1.0)) * accent / max(len(notes) ** 0.5, 1.0)
                inst["start"] = base + i * step
                render_layer(buf, inst, rate, rng, wrap)
            i += length


# ---- the clip -------------------------------------------------------------------

def render_patch(patch):
    rate = int(patch.get("rate", 44100))
    length = float(patch["length"])
    n = int(round(length * rate))
    buf = [0.0] * n
    rng = Rng(patch.get("seed", 1))
    wrap = bool(patch.get("loop", False))
    for layer in patch["layers"]:
        render_layer(buf, layer, rate, rng, wrap)
    # Remove any DC offset the noise filters left.
    mean = sum(buf) / n
    buf = [v - mean for v in buf]
    if not wrap:
        # A millisecond of fade in and a few out: no click when the clip starts
        # or is cut, and the attack of a hit stays sharp.
        fade_in, fade_out = min(int(0.001 * rate), n // 4), min(int(0.004 * rate), n // 4)
        for i in range(fade_in):
            buf[i] *= i / fade_in
        for i in range(fade_out):
            buf[n - 1 - i] *= i / fade_out
    # Normalise to the patch's peak, below full scale so nothing clips.
    peak = max(abs(v) for v in buf) or 1.0
    scale = 10.0 ** (float(patch.get("peak_db", -1.0)) / 20.0) / peak
    pcm = [max(-32767, min(32767, int(round(v * scale * 32767.0)))) for v in buf]
    return rate, pcm


def wav_bytes(rate, pcm):
    data = struct.pack("<%dh" % len(pcm), *pcm)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, 1, rate,
                         rate * 2, 2, 16, b"data", len(data))
    return header + data


def levels(pcm):
    peak = max(abs(v) for v in pcm) / 32768.0
    rms = math.sqrt(sum(v * v for v in pcm) / len(pcm)) / 32768.0
    db = lambda x: 20.0 * math.log10(x) if x > 0 else float("-inf")
    return db(peak), db(rms)


def brightness(pcm, rate):
    """Zero crossings a second in the first and the last quarter of the sound:
    a rough pitch and brightness trend (a rising sweep goes up, a falling tone down)."""
    loud = [i for i, v in enumerate(pcm) if abs(v) > 327]  # above -40 dBFS
    if len(loud) < 8:
        return 0.0, 0.0
    a, b = loud[0], loud[-1]
    q = max((b - a) // 4, 2)

    def rate_of(lo, hi):
        seg = pcm[lo:hi]
        crossings = sum(1 for x, y in zip(seg, seg[1:]) if (x < 0) != (y < 0))
        return crossings * rate / max(len(seg) - 1, 1)

    return rate_of(a, a + q), rate_of(b - q, b)


def write_atomic(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("patches", nargs="*", help="patch files (default: every file in patches/)")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    parser.add_argument("--out", default=ASSETS, help="the Sounds folder to write (default: assets/Sounds)")
    args = parser.parse_args(argv)

    names = args.patches or sorted(f for f in os.listdir(PATCHES) if f.endswith(".json"))
    stale = 0
    print("| clip | length (s) | peak (dBFS) | RMS (dBFS) | crossings/s first -> last quarter |")
    print("|---|---:|---:|---:|---|")
    for name in names:
        path = name if os.path.isfile(name) else os.path.join(PATCHES, name)
        with open(path, encoding="utf-8") as f:
            patch = json.load(f)
        rate, pcm = render_patch(patch)
        data = wav_bytes(rate, pcm)
        target = os.path.join(args.out, patch["out"])
        peak, rms = levels(pcm)
        early, late = brightness(pcm, rate)
        print("| %s | %.3f | %.2f | %.2f | %.0f -> %.0f |" % (patch["out"], len(pcm) / rate, peak, rms, early, late))
        if args.check:
            try:
                with open(target, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("  differs from " + target, file=sys.stderr)
                stale += 1
        else:
            write_atomic(target, data)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
