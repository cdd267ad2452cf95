#!/usr/bin/python3
"""The correctly rounded arcsine, cosine and base-10 logarithm of doubles,
from mpmath at 200 significant digits, for the rounded functions' tests.

Reads lines "function region argument [estimate.hi estimate.lo]" (bits of
doubles in hexadecimal; function asin, cos or log10), as tools/hard_cases
prints them, and for each prints the argument, the correctly rounded result
and how far the true value lies from the nearest midpoint between two
doubles, in units of the result's last place (as a power of two), and with
an estimate, the estimate's relative error (its base-2 logarithm).

  --table N   prints instead, for each region, the N arguments nearest a
              midpoint as rows of a C++ table, with their negations where
              the function is odd or even

Needs python3-mpmath (Debian's package: sh tools/setup.sh reference).
"""
import struct
import sys

from mpmath import mp, mpf, asin, cos, log10, log, floor

mp.dps = 200

FUNCTIONS = {"asin": asin, "cos": cos, "log10": log10}


def double(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def bits_of(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def neighbours(d):
    """The doubles just below and just above the finite nonzero double d."""
    b = bits_of(d)
    up, down = (b + 1, b - 1) if d > 0 else (b - 1, b + 1)
    return double(down), double(up)


def rounded(value):
    """The double nearest value, and the distance of value from the nearest
    midpoint between two doubles in units of that double's last place."""
    d = float(value)  # within a unit: then the nearest of d and its neighbours
    below, above = neighbours(d)
    best = min((below, d, above), key=lambda c: abs(mpf(c) - value))
    lo, hi = neighbours(best)
    other = hi if value > mpf(best) else lo
    gap = abs(mpf(other) - mpf(best))
    return best, (gap / 2 - abs(value - mpf(best))) / gap


def log2(v):
    return float(log(v, 2)) if v > 0 else float("-inf")


def measure(line):
    fields = line.split()
    function, region, argument = fields[0], fields[1], int(fields[2], 16)
    x = double(argument)
    value = FUNCTIONS[function](mpf(x))
    result, distance = rounded(value)
    error = None
    if len(fields) >= 5:
        estimate = mpf(double(int(fields[3], 16))) + mpf(double(int(fields[4], 16)))
        error = abs(estimate - value) / abs(value)
    return function, region, argument, result, distance, error


def row(function, x, result, distance):
    exponent = int(floor(log2(distance))) if distance > 0 else -999
    return "        {rounded_%s, %s, %s},  // 2^%d" % (function, float.hex(x), float.hex(result), exponent)


def main():
    table = None
    if len(sys.argv) == 3 and sys.argv[1] == "--table":
        table = int(sys.argv[2])
    elif len(sys.argv) != 1:
        sys.exit(__doc__)
    worst_error = {}
    nearest = {}
    for line in sys.stdin:
        if not line.strip():
            continue
        function, region, argument, result, distance, error = measure(line)
        if error is not None:
            worst_error[function] = max(worst_error.get(function, 0), error)
        if table is None:
            text = "%s %s %016x %016x %.1f" % (function, region, argument, bits_of(result), log2(distance))
            if error is not None:
                text += " %.1f" % log2(error)
            print(text)
        else:
            nearest.setdefault((function, region), []).append((distance, argument, result))
    for (function, region), rows in sorted(nearest.items()):
        rows.sort()
        print("        // %s, %s: %d measured" % (function, region, len(rows)))
        for distance, argument, result in rows[:table]:
            x = double(argument)
            print(row(function, x, result, distance))
            if function in ("asin", "cos"):
                print(row(function, -x, -result if function == "asin" else result, distance))
    for function, error in sorted(worst_error.items()):
        print("# %s: the estimates' largest relative error 2^%.1f" % (function, log2(error)), file=sys.stderr)


if __name__ == "__main__":
    main()
