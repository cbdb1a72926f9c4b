#!/usr/bin/env python3
"""References of the distribution tools' true values, with mpmath.

    echo "b 1e12 0.3 | 3e11" | python3 tools/truevalue_references.py

Each input line is a tool, its parameters, "|" and a count k (one term) or k and k' (the sum
of the counts k..k'), all as the tool reads them:
    b n p | k [k']          binomial                     whole n >= 0, 0 < p < 1
    po lambda | k [k']      Poisson                      0 < lambda, finite
    h R W n | k [k']        hypergeometric (red, white, drawn)   whole R, W >= 1, 0 < n < R + W
    nb p r | k [k']         negative binomial (trials)   0 < p < 1, whole r >= 1
    g p | k [k']            geometric (trials)           0 < p < 1
A count k must be whole; the ends of a sum may be any numbers, "inf" and "-inf" included (the
sum covers the whole counts between them). Any other input is refused with a message naming
what is wrong, and the script goes on with the next line.

Each output line is the reference to 17 digits. Every input is taken as the exact value of its
double (a Fraction), and the support's ends are exact whole numbers (R + W and n - W need not be
doubles); the logarithms of the terms are formed at 40 digits more than the counts have. A
Poisson sum is a difference of regularized incomplete gammas up to a rate of 1e13, at as many
digits as the difference loses; every other sum is the direct sum where fewer than 20,000 terms
matter, else 50 terms added one by one at each end that lies at the support's edge, and the
Euler-Maclaurin formula over the rest: mpmath's integral of the terms, split every two spreads,
and three derivative corrections at each end. Counts beyond 60 spreads (or 60 e-folds) of the
largest term hold nothing that shows.
"""
import math
import sys
from fractions import Fraction as F

import mpmath as mp

mp.mp.dps = 30


class Refused(Exception):
    pass


def hp(x):  # working digits for counts of size x
    x = max(abs(float(x)), 10)
    return int(math.log10(x)) + int(math.log10(math.log10(x) + 1)) + 40


def number(text):
    """The exact value of the double the tools read from `text`."""
    try:
        v = float(text)
    except ValueError:
        raise Refused(f"{text!r} is not a number")
    if math.isnan(v):
        raise Refused(f"{text!r} is not a number")
    return v


def X(v):
    """A Fraction (or a whole int) as an mpmath number, exactly at the working precision."""
    v = F(v)
    return mp.mpf(v.numerator) / v.denominator


def whole(v):
    return math.isfinite(v) and v == math.floor(v)


def lc(a, b):
    return mp.loggamma(a + 1) - mp.loggamma(b + 1) - mp.loggamma(a - b + 1)


def check(tool, par):
    """The parameters as exact Fractions, or Refused."""
    counts = {'b': 2, 'po': 1, 'h': 3, 'nb': 2, 'g': 1}
    if tool not in counts:
        raise Refused(f"unknown tool {tool!r} (b, po, h, nb, g)")
    if len(par) != counts[tool]:
        raise Refused(f"{tool} takes {counts[tool]} parameters, not {len(par)}")
    v = [number(x) for x in par]

    def probability(p):
        if not 0 < p < 1:
            raise Refused(f"p {p!r} must lie strictly between 0 and 1")

    if tool == 'b':
        if not (whole(v[0]) and v[0] >= 0):
            raise Refused(f"n {v[0]!r} must be a whole count")
        probability(v[1])
    elif tool == 'po':
        if not (math.isfinite(v[0]) and v[0] > 0):
            raise Refused(f"lambda {v[0]!r} must be finite and above 0")
    elif tool == 'h':
        if not all(whole(x) and x >= 1 for x in v):
            raise Refused("R, W and n must be whole counts of at least 1")
        if not F(v[2]) < F(v[0]) + F(v[1]):
            raise Refused("n must be below R + W")
    elif tool == 'nb':
        probability(v[0])
        if not (whole(v[1]) and v[1] >= 1):
            raise Refused(f"r {v[1]!r} must be a whole count of at least 1")
    elif tool == 'g':
        probability(v[0])
    return [F(x) for x in v]


def logpmf(tool, par, x):
    """The log of the term at the count x (an mpmath number), from exact parameters."""
    if tool == 'b':
        n, p = map(X, par)
        return lc(n, x) + x * mp.log(p) + (n - x) * mp.log1p(-p)
    if tool == 'po':
        (l,) = map(X, par)
        return -l + x * mp.log(l) - mp.loggamma(x + 1)
    if tool == 'h':
        R, W, n = map(X, par)
        return lc(R, x) + lc(W, n - x) - lc(R + W, n)
    if tool == 'nb':
        p, r = map(X, par)
        return lc(x - 1, r - 1) + r * mp.log(p) + (x - r) * mp.log1p(-p)
    if tool == 'g':
        (p,) = map(X, par)
        return (x - 1) * mp.log1p(-p) + mp.log(p)


def size(par):
    big = [abs(float(v)) for v in par if abs(float(v)) >= 1]
    return max(big) if big else 10


def support(tool, par):
    """The support's ends as exact whole numbers (math.inf for none)."""
    if tool == 'b': return 0, int(par[0])
    if tool == 'po': return 0, math.inf
    if tool == 'h':
        R, W, n = map(int, par)
        return max(0, n - W), min(n, R)
    if tool == 'nb': return int(par[1]), math.inf
    if tool == 'g': return 1, math.inf


def term(tool, par, k):
    lo, hi = support(tool, par)
    if not (lo <= k <= hi): return mp.mpf(0)
    with mp.workdps(hp(max(size(par), abs(float(k)), 1 / max(float(par[0]), 1e-308)))):
        return +mp.exp(logpmf(tool, par, X(k)))


def stats(tool, par):
    """The mean and the spread, as mpmath numbers (R + W may be beyond the doubles)."""
    v = [X(x) for x in par]
    if tool == 'b': n, p = v; return n * p, mp.sqrt(n * p * (1 - p))
    if tool == 'po': return v[0], mp.sqrt(v[0])
    if tool == 'h':
        R, W, n = v; N = R + W
        return n * R / N, mp.sqrt(n * R / N * W / N * (N - n) / max(N - 1, 1))
    if tool == 'nb': p, r = v; return r / p, mp.sqrt(r * (1 - p)) / p
    if tool == 'g': p = v[0]; return 1 / p, mp.sqrt(1 - p) / p


def poisson_interval(l, a, b):
    """P(a <= X <= b) = Q(b + 1, l) - Q(a, l), regularized upper incomplete gammas, at as many
    digits as the difference loses (all but 25 of them kept)."""
    dps = 40
    while True:
        with mp.workdps(dps):
            L = X(l)
            upper = lambda s: mp.gammainc(X(s), L, mp.inf, regularized=True)
            high = upper(b + 1) if b < math.inf else mp.mpf(1)
            v = high - (upper(a) if a > 0 else 0)
            if v > 0 and mp.log10(high / v) < dps - 25:
                return +v
            if v < 0 or dps > 4000:
                raise Refused("the incomplete gammas do not settle")
            dps = 2 * dps if v == 0 else dps + int(mp.log10(high / v)) + 25


def interval(tool, par, a, b):
    lo, hi = support(tool, par)
    if a == math.inf or b == -math.inf: return mp.mpf(0)
    # The whole counts of [a, b] inside the support, exactly.
    a = lo if a == -math.inf else max(math.ceil(F(a)), lo)
    b = hi if b == math.inf else min(math.floor(F(b)), hi)
    if a > b: return mp.mpf(0)
    if tool == 'po' and float(par[0]) <= 1e13:  # mpmath's gamma is slow beyond
        return poisson_interval(par[0], a, b)
    with mp.workdps(hp(max(size(par), 1e300))):
        mean, sd = stats(tool, par)
        c = max(mp.floor(mean), X(a))
        if b < math.inf: c = min(c, X(b))
        C = int(c)
        wd = hp(max(size(par), min(float(c), 1.7e308), 1))
    with mp.workdps(wd):
        top = logpmf(tool, par, X(C))

    def f(t):  # term at C + t relative to the one at C
        with mp.workdps(wd):
            return mp.mpf(mp.exp(logpmf(tool, par, X(C) + t) - top))

    reach = int(60 * sd + 60)
    ta = max(a - C, -reach)
    tb = min(b - C, reach) if b < math.inf else reach
    if tb - ta <= 20000:
        return mp.fsum(f(t) for t in range(ta, tb + 1)) * mp.exp(top)
    # Where an end of the range is the support's edge, the terms bend sharply near it (and the
    # formula has poles just past it): the first terms there are added one by one.
    s = mp.mpf(0)
    if a - C == ta and a - lo < 50:
        s += mp.fsum(f(t) for t in range(ta, ta + 50)); ta += 50
    if b - C == tb and hi - b < 50:
        s += mp.fsum(f(t) for t in range(tb - 49, tb + 1)); tb -= 50
    sdf = float(sd)
    pts = [ta] + [x * sdf for x in range(-60, 61, 2) if ta < x * sdf < tb] + [tb]
    with mp.workdps(30):
        s += mp.quad(f, pts) + (f(ta) + f(tb)) / 2
        g = lambda t: mp.exp(logpmf(tool, par, X(C) + t) - top)
        for k in (1, 2, 3):
            B = mp.bernoulli(2 * k) / mp.factorial(2 * k)
            with mp.workdps(wd + 20):
                d = mp.diff(g, tb, 2 * k - 1) - mp.diff(g, ta, 2 * k - 1)
            s += B * d
        return s * mp.exp(top)


def reference(line):
    w = line.split()
    if '|' not in w:
        raise Refused("no '|' between the parameters and the counts")
    i = w.index('|')
    tool, par, ks = w[0], w[1:i], w[i + 1:]
    par = check(tool, par)
    if len(ks) == 1:
        k = number(ks[0])
        if not whole(k):
            raise Refused(f"k {ks[0]!r} must be a whole count")
        return term(tool, par, int(k))
    if len(ks) == 2:
        return interval(tool, par, number(ks[0]), number(ks[1]))
    raise Refused("give k, or k and k'")


if __name__ == '__main__':
    failed = False
    for line in sys.stdin:
        if not line.split(): continue
        try:
            print(mp.nstr(reference(line), 17))
        except Refused as e:
            failed = True
            print(f"refused: {line.strip()}: {e}")
        sys.stdout.flush()
    sys.exit(1 if failed else 0)
