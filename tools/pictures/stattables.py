"""Numbers of the two reference tables: the standard normal cumulative table
and the Student t critical values. Standard library only, so the check in
tests/tools runs on any Python 3."""

import math

# Normal table: rows by tenths, columns by hundredths.
NORMAL_ROWS = 35            # 0.0 .. 3.4
NORMAL_COLUMNS = 10         # .00 .. .09

# t table: upper-tail areas (one-sided levels); two-sided is twice each.
T_ONE_SIDED = (0.25, 0.10, 0.05, 0.025, 0.01, 0.005, 0.001, 0.0005)
T_DEGREES = tuple(range(1, 31)) + (40, 60, 120, math.inf)


def phi(z):
    """Standard normal cumulative probability P(Z <= z)."""
    # erfc keeps the left tail's digits where 1 + erf would cancel.
    return 0.5 * math.erfc(-z / math.sqrt(2.0))


def normal_row_labels(negative):
    """Row labels from the top of the page down: "-3.4" .. "-0.0" or "0.0" .. "3.4"."""
    tenths = range(NORMAL_ROWS - 1, -1, -1) if negative else range(NORMAL_ROWS)
    sign = "-" if negative else ""
    return [f"{sign}{t // 10}.{t % 10}" for t in tenths]


def normal_z(row_label, column):
    """The z of a cell: the row's tenths extended by the column's hundredths,
    away from zero (so "-1.2" with column 3 is -1.23)."""
    negative = row_label.startswith("-")
    tenths = int(row_label.lstrip("-").replace(".", ""))
    hundredths = tenths * 10 + column
    return -hundredths / 100.0 if negative else hundredths / 100.0


def normal_table(negative):
    """[(row label, [10 value texts])] for one page of the table."""
    return [(label, [f"{phi(normal_z(label, c)):.4f}" for c in range(NORMAL_COLUMNS)])
            for label in normal_row_labels(negative)]


def _beta_continued_fraction(a, b, x):
    """Continued fraction of the incomplete beta function (modified Lentz)."""
    tiny = 1e-300
    qab, qap, qam = a + b, a + 1.0, a - 1.0
    c = 1.0
    d = 1.0 - qab * x / qap
    d = tiny if abs(d) < tiny else d
    d = 1.0 / d
    h = d
    for m in range(1, 10000):
        m2 = 2 * m
        aa = m * (b - m) * x / ((qam + m2) * (a + m2))
        d = 1.0 + aa * d
        d = tiny if abs(d) < tiny else d
        c = 1.0 + aa / c
        c = tiny if abs(c) < tiny else c
        d = 1.0 / d
        h *= d * c
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2))
        d = 1.0 + aa * d
        d = tiny if abs(d) < tiny else d
        c = 1.0 + aa / c
        c = tiny if abs(c) < tiny else c
        d = 1.0 / d
        delta = d * c
        h *= delta
        if abs(delta - 1.0) < 1e-15:
            return h
    raise ArithmeticError("incomplete beta did not converge")


def incomplete_beta(a, b, x):
    """Regularized incomplete beta function I_x(a, b), 0 <= x <= 1."""
    if x <= 0.0:
        return 0.0
    if x >= 1.0:
        return 1.0
    log_front = (math.lgamma(a + b) - math.lgamma(a) - math.lgamma(b)
                 + a * math.log(x) + b * math.log1p(-x))
    front = math.exp(log_front)
    # The fraction converges fast on the side of the mean a/(a+b).
    if x < (a + 1.0) / (a + b + 2.0):
        return front * _beta_continued_fraction(a, b, x) / a
    return 1.0 - front * _beta_continued_fraction(b, a, 1.0 - x) / b


def t_upper_tail(t, df):
    """P(T > t) for Student's t with df degrees of freedom (df may be inf)."""
    if math.isinf(df):
        return 1.0 - phi(t) if t < 0 else 0.5 * math.erfc(t / math.sqrt(2.0))
    tail = 0.5 * incomplete_beta(df / 2.0, 0.5, df / (df + t * t))
    return tail if t >= 0 else 1.0 - tail


def t_critical(upper_area, df):
    """The t with P(T > t) = upper_area (0 < upper_area < 0.5), by bisection."""
    lo, hi = 0.0, 1.0
    while t_upper_tail(hi, df) > upper_area:
        lo, hi = hi, hi * 2.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if t_upper_tail(mid, df) > upper_area:
            lo = mid
        else:
            hi = mid
        if hi - lo <= 1e-13 * hi:
            break
    return 0.5 * (lo + hi)


def t_degree_label(df):
    return "\u221e" if math.isinf(df) else str(df)


def t_table():
    """[(df label, [value texts, one per level of T_ONE_SIDED])]."""
    return [(t_degree_label(df), [f"{t_critical(a, df):.3f}" for a in T_ONE_SIDED])
            for df in T_DEGREES]


def level_text(area):
    """0.25 -> "0.25", 0.0005 -> "0.0005": no trailing zeros, at least two decimals."""
    text = f"{area:.4f}".rstrip("0")
    return text if len(text.split(".")[1]) >= 2 else f"{area:.2f}"
