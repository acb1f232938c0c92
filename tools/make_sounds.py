#!/usr/bin/env python3
"""Writes the shipped sound clips under content/sounds/ (16-bit mono WAV at 24 kHz, standard library only).

Every clip is synthesised from fixed formulas and a seeded integer noise generator, so a run writes the
same bytes each time:
    python3 tools/make_sounds.py            # writes content/sounds/*.wav
    python3 tools/make_sounds.py --check    # exit 1 if a committed clip differs from what it makes
Loops (engine hums, the warp, the rover) use only frequencies that fit a whole number of times into
the clip and noise filtered round the loop, so the end runs into the start without a click.
"""
import math
import os
import struct
import sys

from generated import write_or_compare

RATE = 24000
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
TAU = 2 * math.pi


class Noise:
    """White noise in [-1, 1] from a 32-bit xorshift: the same numbers on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0

    def block(self, n):
        return [self.next() for _ in range(n)]


def lowpass(xs, hz, loop=False):
    """One-pole low-pass; with `loop` the filter runs round the clip twice so its end meets its start."""
    a = math.exp(-TAU * hz / RATE)
    y = 0.0
    out = [0.0] * len(xs)
    for _ in range(2 if loop else 1):
        for i, x in enumerate(xs):
            y = (1 - a) * x + a * y
            out[i] = y
    return out


def highpass(xs, hz, loop=False):
    low = lowpass(xs, hz, loop)
    return [x - l for x, l in zip(xs, low)]


def normalise(xs, peak):
    m = max(abs(x) for x in xs) or 1.0
    return [x * peak / m for x in xs]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def envelope(n, attack, decay_to_end=None, hold=0.0, release=0.01):
    """Linear attack (s), then an exponential decay with time constant `decay_to_end` (s) or a hold,
    and a short release so no clip ends on a step."""
    out = []
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(n):
        t = i / RATE
        v = min(1.0, i / a)
        if decay_to_end:
            v *= math.exp(-max(0.0, t - attack - hold) / decay_to_end)
        v *= min(1.0, (n - 1 - i) / r)
        out.append(v)
    return out


def times(xs, env):
    return [x * e for x, e in zip(xs, env)]


def sweep(n, f0, f1, shape=1.0, harmonics=(1.0,)):
    """A tone gliding from f0 to f1 Hz (exponent `shape` on the glide), with the given harmonic weights."""
    out = []
    phase = 0.0
    for i in range(n):
        u = (i / max(1, n - 1)) ** shape
        f = f0 + (f1 - f0) * u
        phase += TAU * f / RATE
        out.append(sum(w * math.sin(phase * (k + 1)) for k, w in enumerate(harmonics)))
    return out


def loop_hum(seconds, base_cycles, harmonics, wobble_cycles, wobble_depth, noise_hz, noise_level, seed):
    """A seamless hum: harmonics of a base that fits `base_cycles` times into the clip, a slow swell
    that fits `wobble_cycles` times, and low-passed noise filtered round the loop."""
    n = int(seconds * RATE)
    base = base_cycles / seconds
    noise = lowpass(lowpass(Noise(seed).block(n), noise_hz, True), noise_hz, True)
    noise = normalise(noise, noise_level)
    out = []
    for i in range(n):
        t = i / RATE
        swell = 1 + wobble_depth * math.sin(TAU * wobble_cycles * t / seconds)
        tone = sum(w * math.sin(TAU * base * (k + 1) * t + k * 0.7) for k, w in enumerate(harmonics))
        out.append(tone * swell + noise[i])
    return out


def thump(n, hz, decay):
    return [math.sin(TAU * hz * i / RATE * (1 - 0.3 * i / n)) * math.exp(-i / RATE / decay) for i in range(n)]


def clunk(n, at, seed, level=1.0):
    """A metallic hit `at` seconds in: a dropping thump and a ring of noise."""
    out = [0.0] * n
    start = int(at * RATE)
    ring = lowpass(Noise(seed).block(n), 2500)
    for i in range(start, n):
        k = i - start
        t = k / RATE
        out[i] = level * (0.8 * math.sin(TAU * 90 * t) * math.exp(-t / 0.08) +
                          1.5 * ring[k] * math.exp(-t / 0.05) +
                          0.25 * math.sin(TAU * 1130 * t) * math.exp(-t / 0.12))
    return out


def motor(seconds, f0, f1, seed, grit=0.3):
    """A servo: a buzzing tone gliding f0 to f1 with a little vibrato and gritty noise, faded in and out."""
    n = int(seconds * RATE)
    tone = sweep(n, f0, f1, 1.0, (1.0, 0.5, 0.3, 0.2))
    vib = [1 + 0.08 * math.sin(TAU * 7 * i / RATE) for i in range(n)]
    grit_track = normalise(highpass(lowpass(Noise(seed).block(n), 3000), 300), grit)
    env = [min(1.0, i / (0.08 * RATE), (n - 1 - i) / (0.15 * RATE)) for i in range(n)]
    return [(t * v + g) * e for t, v, g, e in zip(tone, vib, grit_track, env)]


# Clips: name -> (seconds, maker). Lengths are whole numbers of samples at 24 kHz.
def engine_hum():  # the heavy ship's reactors: deep, slowly breathing
    return normalise(loop_hum(2.0, 110, (1.0, 0.6, 0.35, 0.2, 0.1), 2, 0.15, 400, 0.5, 11), 0.7)


def afterburner():  # the fighter: a rougher, brighter roar
    return normalise(loop_hum(2.0, 160, (0.7, 0.5, 0.45, 0.3, 0.2, 0.15), 4, 0.1, 1800, 0.9, 12), 0.7)


def thruster():  # the demo ship's nozzles: hiss over a low drone
    return normalise(loop_hum(2.0, 90, (0.6, 0.4, 0.2), 3, 0.1, 2500, 1.0, 13), 0.7)


def warp_tunnel():  # the warp: shimmering chords that the multiplier bends up
    hum = loop_hum(2.0, 220, (0.5, 0.0, 0.4, 0.0, 0.3), 2, 0.3, 900, 0.5, 14)
    beat = loop_hum(2.0, 331, (0.4,), 6, 0.5, 900, 0.0, 15)
    return normalise(mix(hum, beat), 0.4)


def rover_engine():  # the rover: a putter of firing strokes, a whole number per loop
    n = RATE
    pulses = 36
    noise = lowpass(Noise(16).block(n), 1200, True)
    out = []
    for i in range(n):
        t = i / RATE
        ph = (t * pulses) % 1.0
        stroke = math.exp(-ph * 9) * math.sin(TAU * 70 * ph / pulses * pulses)
        out.append(stroke + 0.4 * noise[i] * math.exp(-ph * 5) + 0.3 * math.sin(TAU * 72 * t))
    return normalise(out, 0.7)


def laser_volley():  # the demo ship's lasers: a bright falling zap
    n = int(0.45 * RATE)
    zap = sweep(n, 2400, 300, 0.5, (1.0, 0.4, 0.25))
    fizz = highpass(Noise(21).block(n), 3000)
    env = envelope(n, 0.003, 0.09)
    return normalise(times(mix(zap, [0.3 * f for f in fizz]), env), 0.8)


def turret_shot():  # the turret: a cannon crack and its boom
    n = int(0.6 * RATE)
    crack = times(lowpass(Noise(22).block(n), 4000), envelope(n, 0.001, 0.03))
    boom = times(thump(n, 70, 0.18), envelope(n, 0.002, 0.2))
    return normalise(mix(crack, [1.2 * b for b in boom]), 0.85)


def gun_shot():  # the craft's rapid guns: a short, tight pop
    n = int(0.25 * RATE)
    pop = times(lowpass(Noise(23).block(n), 2500), envelope(n, 0.001, 0.025))
    body = times(thump(n, 140, 0.05), envelope(n, 0.001, 0.05))
    return normalise(mix(pop, body), 0.8)


def missile_launch():  # a missile: ignition thump, then a rising whoosh
    n = int(1.0 * RATE)
    whoosh = lowpass(Noise(24).block(n), 1500)
    env = [min(1.0, i / (0.05 * RATE)) * math.exp(-i / RATE / 0.45) for i in range(n)]
    rise = sweep(n, 200, 700, 0.7, (0.3, 0.1))
    out = mix(times(whoosh, env), times(rise, env), times(thump(n, 60, 0.12), envelope(n, 0.002, 0.12)))
    return normalise(times(out, envelope(n, 0.0, None, 0, 0.05)), 0.8)


def explosion():  # a blast and its rolling rumble
    n = int(2.5 * RATE)
    blast = times(lowpass(Noise(25).block(n), 2500), envelope(n, 0.002, 0.12))
    rumble = times(lowpass(lowpass(Noise(26).block(n), 180), 180), envelope(n, 0.01, 0.7))
    boom = times(thump(n, 45, 0.35), envelope(n, 0.003, 0.4))
    return normalise(mix(blast, normalise(rumble, 1.2), boom), 0.9)


def warp_ultra_roar():  # the ultra stage: a roar that swells and sweeps up
    n = int(3.0 * RATE)
    roar = lowpass(Noise(27).block(n), 1400)
    tone = sweep(n, 80, 320, 1.5, (0.6, 0.4, 0.3, 0.2))
    env = [min(1.0, i / (0.4 * RATE)) * min(1.0, (n - 1 - i) / (0.8 * RATE)) for i in range(n)]
    return normalise(times(mix(roar, tone), env), 0.8)


def reactor(on):  # the heavy ship's reactors spooling up (on) or down (off)
    n = int(2.5 * RATE)
    f0, f1 = (60, 260) if on else (260, 60)
    tone = sweep(n, f0, f1, 0.6 if on else 1.6, (1.0, 0.5, 0.3, 0.2))
    hiss = highpass(lowpass(Noise(31 if on else 32).block(n), 3000), 500)
    if on:
        env = [min(1.0, i / (0.3 * RATE)) * min(1.0, (n - 1 - i) / (0.6 * RATE)) for i in range(n)]
    else:
        env = [min(1.0, i / (0.02 * RATE)) * math.exp(-i / RATE / 0.9) for i in range(n)]
    return normalise(times(mix(tone, [0.5 * h for h in hiss]), env), 0.75)


def hangar_door():  # a heavy door: a clank, a grinding motor, a clank
    n = int(3.0 * RATE)
    run = motor(3.0, 55, 65, 33, 0.5)
    return normalise(mix(clunk(n, 0.0, 34), run, clunk(n, 2.7, 35)), 0.8)


def props_door():  # a sliding or swinging door: a pneumatic hiss and a soft thunk
    n = int(1.2 * RATE)
    hiss = highpass(Noise(36).block(n), 1500)
    env = [min(1.0, i / (0.03 * RATE)) * math.exp(-i / RATE / 0.35) for i in range(n)]
    return normalise(mix(times(hiss, env), clunk(n, 0.95, 37, 0.6)), 0.7)


def hinge(seconds, seed):  # a creaking hinge: a wavering squeak with grit, and a knock at the end
    n = int(seconds * RATE)
    rnd = Noise(seed)
    wave = lowpass(rnd.block(n), 6, False)
    wave = normalise(wave, 1.0)
    out = []
    phase = 0.0
    for i in range(n):
        f = 420 + 160 * wave[i]
        phase += TAU * f / RATE
        out.append(0.5 * math.sin(phase) + 0.25 * math.sin(2.03 * phase) + 0.15 * math.sin(3.1 * phase))
    env = [min(1.0, i / (0.05 * RATE), (n - 1 - i) / (0.2 * RATE)) for i in range(n)]
    grit = highpass(rnd.block(n), 2000)
    body = [(o + 0.1 * g) * e for o, g, e in zip(out, grit, env)]
    return normalise(mix(body, clunk(n, seconds - 0.2, seed + 1, 0.7)), 0.7)


def ui_click():  # a button: a short bright tick
    n = int(0.05 * RATE)
    return normalise([math.sin(TAU * 1800 * i / RATE) * math.exp(-i / RATE / 0.006) +
                      0.3 * math.sin(TAU * 3100 * i / RATE) * math.exp(-i / RATE / 0.003) for i in range(n)], 0.6)


CLIPS = {
    "halvern-engine.wav": engine_hum,
    "halvern-reactor-on.wav": lambda: reactor(True),
    "halvern-reactor-off.wav": lambda: reactor(False),
    "halvern-hangar-door.wav": hangar_door,
    "corvane-afterburner.wav": afterburner,
    "corvane-wing.wav": lambda: normalise(mix(motor(1.5, 150, 190, 41), clunk(int(1.5 * RATE), 1.3, 42, 0.5)), 0.7),
    "corvane-cockpit.wav": lambda: normalise(mix(props_door()[:int(0.4 * RATE)],
                                                  motor(1.5, 260, 300, 43, 0.2)), 0.7),
    "corvane-gear.wav": lambda: normalise(mix(motor(1.5, 110, 95, 44), clunk(int(1.5 * RATE), 1.25, 45)), 0.7),
    "thruster-loop.wav": thruster,
    "laser-volley.wav": laser_volley,
    "warp-tunnel.wav": warp_tunnel,
    "warp-ultra-roar.wav": warp_ultra_roar,
    "turret-shot.wav": turret_shot,
    "gun-shot.wav": gun_shot,
    "missile-launch.wav": missile_launch,
    "explosion.wav": explosion,
    "door.wav": props_door,
    "container-hinge.wav": lambda: hinge(1.5, 51),
    "crate-hinge.wav": lambda: hinge(1.0, 53),
    "rover-engine.wav": rover_engine,
    "ui-click.wav": ui_click,
}


def wav_bytes(samples):
    pcm = bytearray()
    for v in samples:
        pcm += struct.pack("<h", max(-32768, min(32767, int(round(v * 32767)))))
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(pcm))
    return header + bytes(pcm)


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    differs = []
    for name, make in CLIPS.items():
        data = wav_bytes(make())
        if not write_or_compare(os.path.join(OUT, name), data, check):
            differs.append(name)
        if check:
            continue
        print(f"{name}: {(len(data) - 44) / 2 / RATE:.3f} s, {len(data)} bytes")
    if differs:
        print("differs from what tools/make_sounds.py makes: " + ", ".join(differs), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
