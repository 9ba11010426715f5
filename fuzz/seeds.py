#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz target into fuzz/corpus/, in the input
layout that SnowFuzzer.cpp describes. Run it again after changing a seed."""
import os
import struct

INT_MIN, INT_MAX = -2**31, 2**31 - 1
BLACK, WHITE, GREY = 0x000000, 0xFFFFFF, 0x806040


def biased(n, small):
    return bytes([n]) if n <= small else bytes([0xF0]) + struct.pack('<H', n)


def side(n):
    if n > 2048:
        return bytes([0xFF, INT_MAX - n])
    if 800 <= n <= 847:
        return bytes([0x80 + n - 800])
    return biased(n, 47)


def tick(ms):
    if ms == 0:
        return bytes([0])
    if ms < 128:
        return bytes([64 + ms])
    if ms < 65536:
        return bytes([192]) + struct.pack('<H', ms)
    return bytes([254]) + struct.pack('<I', ms)


def seed(width, height, pattern=0, a=BLACK, b=WHITE, period=1, stride=0, capacity=64,
         star_speed=50, star_number=6, codes=(), every_flake=False,
         count_args=(1024, 768, 6, 27285), first_tick=1000, own_advance=False, refresh_rate=60, frames=(),
         draws=b''):
    out = side(width) + side(height)
    out += struct.pack('<BIIB', pattern, a, b, period - 1) + bytes([stride])
    out += biased(capacity, 239) + struct.pack('<ii', star_speed, star_number)
    out += bytes([len(codes) | (0x80 if every_flake else 0)])
    for index, code in codes:
        out += struct.pack('<Hi', index, code)
    out += struct.pack('<iiii', *count_args)
    out += struct.pack('<IBi', first_tick, 1 if own_advance else 0, refresh_rate) + bytes([len(frames)])
    for ms in frames:
        out += tick(ms)
    return out + draws


SEEDS = {
    'empty-scene': seed(0, 0, frames=[25, 25]),
    'one-pixel': seed(1, 1, pattern=1, a=3, capacity=15, star_number=100, frames=[0, 10, 40]),
    'odd-stripes': seed(7, 5, pattern=2, a=GREY, period=2, stride=3, capacity=90, star_number=100,
                        frames=[10, 10, 0, 10, 100, 10]),
    'checker-wrap': seed(847, 33, pattern=3, b=GREY, period=3, stride=1, capacity=600, star_number=100,
                         first_tick=0xFFFFFFF0, frames=[8, 8, 8, 8, 0, 8, 8]),
    'white-block': seed(820, 60, pattern=4, a=GREY, b=0x0A14, period=12, capacity=2000, star_number=50,
                        frames=[20, 500, 3000, 20, 20, 70000]),
    'near-white': seed(840, 48, pattern=1, a=1, capacity=300, star_number=100, star_speed=100,
                       frames=[1000, 1000, 1000, 1000]),
    'noise-pause': seed(810, 40, pattern=5, a=GREY, b=0x204080, capacity=1000, star_number=100, refresh_rate=144,
                        own_advance=True, frames=[30, 30, 30, 2000, 30, 0x80000000, 30]),
    'odd-codes': seed(801, 30, pattern=2, a=GREY, period=4, capacity=200, star_number=100,
                      codes=[(0, 0), (1, -1), (2, 4), (3, INT_MAX), (4, INT_MIN)], frames=[50] * 8),
    'extreme-speed': seed(33, 17, pattern=3, b=GREY, capacity=100, star_number=INT_MAX,
                          star_speed=INT_MAX, own_advance=True, refresh_rate=INT_MAX,
                          frames=[0, 1, 100, 65535, 0xFFFFFFFF]),
    'scripted-draws': seed(21, 13, pattern=2, a=GREY, period=3, capacity=15, star_number=100,
                           frames=[25, 25, 25, 25],
                           draws=b''.join(struct.pack('<H', d) for d in
                                          [0, 32767, 7281, 7282, 25485, 25486, 16384, 1] * 8)),
    # The flake count for the most negative scene and "Star Number".
    'count-overflow': seed(8, 8, count_args=(INT_MIN, INT_MIN, INT_MIN, INT_MAX), frames=[25]),
    # Flakes with the most negative shape code falling below the bottom.
    'bottom-row-overflow': seed(100, 200, capacity=4096, star_number=INT_MAX,
                                codes=[(0, INT_MIN)], every_flake=True, own_advance=True,
                                frames=[4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000]),
    # Scenes without pixels but with one side as long as an int allows, as a
    # parent window of such a size gives its preview: every flake runs.
    'tall-empty': seed(0, INT_MAX, pattern=0x80, capacity=150, frames=[400] * 16),
    'wide-empty': seed(INT_MAX, 0, capacity=150, frames=[400] * 16),
    # The pacer at the highest rate an int holds, its ticks half the counter apart.
    'pacer-absurd': seed(0, 0, refresh_rate=INT_MAX, frames=[0x7FFFFFFF] * 8),
}

if __name__ == '__main__':
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
