#!/usr/bin/env python3
"""References of the distribution tools' true values, with mpmath.

    echo "b 1e12 0.3 | 3e11" | python3 tools/truevalue_references.py

Each input line is a tool, its parameters, "|" and a count k (one term) or k and k' (the sum
of the counts k..k'), all as the tool reads them:
    b n p | k [k']          binomial
    po lambda | k [k']      Poisson
    h R W n | k [k']        hypergeometric (red, white, drawn)
    nb p r | k [k']         negative binomial (trials)
    g p | k [k']            geometric (trials)
Each output line is the reference to 17 digits. Every input is taken as the exact value of its
double (a Fraction); the logarithms of the terms are formed at 40 digits more than the counts
have. A sum is the regularized upper incomplete gamma for the Poisson tool up to a rate of 1e13; for the others the
direct sum where fewer than 20,000 terms matter, else the Euler-Maclaurin formula: mpmath's
integral of the terms, split every two spreads, and three derivative corrections at each end.
Counts beyond 60 spreads (or 60 e-folds) of the largest term hold nothing that shows.
"""
import math
import sys
from fractions import Fraction as F

import mpmath as mp

mp.mp.dps = 30
def hp(x):  # working digits for counts of size x
    return int(math.log10(max(float(x), 10))) + int(math.log10(math.log10(max(float(x), 10)) + 1)) + 40
def M(x):
    f = F(float(x))
    return mp.mpf(f.numerator) / f.denominator

def lc(a, b): return mp.loggamma(a + 1) - mp.loggamma(b + 1) - mp.loggamma(a - b + 1)
def logpmf(tool, par, x):
    if tool == 'b':
        n, p = par; n = M(n); p = M(p)
        return lc(n, x) + x * mp.log(p) + (n - x) * mp.log1p(-p)
    if tool == 'po':
        (l,) = par; l = M(l)
        return -l + x * mp.log(l) - mp.loggamma(x + 1)
    if tool == 'h':
        R, W, n = par; R = M(R); W = M(W); n = M(n)
        return lc(R, x) + lc(W, n - x) - lc(R + W, n)
    if tool == 'nb':
        p, r = par; p = M(p); r = M(r)
        return lc(x - 1, r - 1) + r * mp.log(p) + (x - r) * mp.log1p(-p)
    if tool == 'g':
        (p,) = par; p = M(p)
        return (x - 1) * mp.log1p(-p) + mp.log(p)
def size(tool, par):
    return max(abs(float(v)) for v in par if float(v) >= 1) if any(float(v) >= 1 for v in par) else 10

def term(tool, par, k):
    with mp.workdps(hp(max(size(tool, par), float(k), 1 / max(float(par[0]), 1e-308)))):
        return +mp.exp(logpmf(tool, par, M(k)))

def stats(tool, par):
    """The mean and the spread, as mpmath numbers (R + W may be beyond the doubles)."""
    v = [M(x) for x in par]
    if tool == 'b': n, p = v; return n * p, mp.sqrt(n * p * (1 - p))
    if tool == 'po': return v[0], mp.sqrt(v[0])
    if tool == 'h':
        R, W, n = v; N = R + W
        return n * R / N, mp.sqrt(n * R / N * W / N * (N - n) / max(N - 1, 1))
    if tool == 'nb': p, r = v; return r / p, mp.sqrt(r * (1 - p)) / p
    if tool == 'g': p = v[0]; return 1 / p, mp.sqrt(1 - p) / p

def support(tool, par):
    if tool == 'b': return 0, float(par[0])
    if tool == 'po': return 0, math.inf
    if tool == 'h': R, W, n = map(float, par); return max(0, n - W), min(n, R)
    if tool == 'nb': return float(par[1]), math.inf
    if tool == 'g': return 1, math.inf

def interval(tool, par, a, b):
    lo, hi = support(tool, par)
    a = max(float(a), lo); b = min(float(b), hi)
    if a > b: return mp.mpf(0)
    if tool == 'po' and float(par[0]) <= 1e13:  # mpmath's gamma is slow beyond
        l = M(par[0])
        with mp.workdps(40):
            # P(X <= b) = Q(b + 1, l), the upper regularized gamma
            up = mp.gammainc(M(b) + 1, l, mp.inf, regularized=True) if b < math.inf else 1
            return up - (mp.gammainc(M(a), l, mp.inf, regularized=True) if a > 0 else 0)
    with mp.workdps(hp(max(size(tool, par), 1e300))):
        mean, sd = stats(tool, par)
        c = min(max(mp.floor(mean), M(a)), M(b) if b < math.inf else mp.inf)
        C = +c
        wd = hp(max(size(tool, par), float(min(c, mp.mpf(1.7e308))), 1))
    with mp.workdps(wd):
        top = logpmf(tool, par, C)
    def f(t):  # term at c + t relative to the one at c
        with mp.workdps(wd):
            return mp.mpf(mp.exp(logpmf(tool, par, C + t) - top))
    reach = float(60 * sd + 60)
    with mp.workdps(wd):
        ta = max(float(M(a) - C), -reach)
        tb = min(float(M(b) - C), reach) if b < math.inf else reach
    sd = float(sd)
    if tb - ta <= 20000:
        s = mp.mpf(0); t = math.ceil(ta)
        while t <= tb:
            s += f(t); t += 1
        return s * mp.exp(top)
    pts = [ta] + [x * sd for x in range(-60, 61, 2) if ta < x * sd < tb] + [tb]
    with mp.workdps(30):
        I = mp.quad(f, pts)
        s = I + (f(ta) + f(tb)) / 2
        g = lambda t: mp.exp(logpmf(tool, par, C + t) - top)
        for k in (1, 2, 3):
            B = mp.bernoulli(2 * k) / mp.factorial(2 * k)
            with mp.workdps(wd + 20):
                d = mp.diff(g, tb, 2 * k - 1) - mp.diff(g, ta, 2 * k - 1)
            s += B * d
        return s * mp.exp(top)

if __name__ == '__main__':
    for line in sys.stdin:
        w = line.split()
        if not w: continue
        tool = w[0]
        # tool params... | k [k']
        i = w.index('|'); par = w[1:i]; ks = w[i + 1:]
        if len(ks) == 1: v = term(tool, par, ks[0])
        else: v = interval(tool, par, ks[0], ks[1])
        print(mp.nstr(v, 17))
        sys.stdout.flush()
