// True probabilities of whole counts inside a distribution's support, for where a tool's
// textbook formula leaves the double range or loses its digits: single probabilities and sums
// over a range of counts, right to a few units of 1e-15 for counts of every size a double
// holds (3.1e-15 the largest error measured against mpmath). A true value below the smallest
// double comes out 0.
#pragma once

namespace calc {

// C(n, k) p^k (1 - p)^(n - k) for whole 0 <= k <= n and 0 <= p <= 1.
double binomialProbability(double n, double p, double k);
// e^-lambda lambda^k / k! for whole k >= 0 and a finite lambda >= 0.
double poissonProbability(double lambda, double k);
// C(R, k) C(W, n - k) / C(R + W, n) for whole R, W, n <= R + W and k inside the support; R + W
// need not be a double.
double hypergeometricProbability(double red, double white, double n, double k);
// C(k - 1, r - 1) p^r (1 - p)^(k - r) for whole r >= 1, whole k >= r and 0 <= p <= 1.
double negativeBinomialProbability(double p, double r, double k);
// (1 - p)^(k - 1) p for whole k >= 1 and 0 < p <= 1.
double geometricProbability(double p, double k);

// Whether each is the true probability of its arguments (whole counts inside the support,
// probabilities in [0, 1]), so that the functions above apply.
bool binomialInSupport(double n, double p, double k);
bool poissonInSupport(double lambda, double k);
bool hypergeometricInSupport(double red, double white, double n, double k);
bool negativeBinomialInSupport(double p, double r, double k);
bool geometricInSupport(double p, double k);
// Whether R red and W white chips, n drawn, make a distribution: whole counts, n <= R + W, taken
// exactly (n - W need not be a double).
bool hypergeometricIsDistribution(double red, double white, double n);

// P(first <= X <= last) over the whole counts of a range (first may be -infinity, last
// +infinity), for parameters that make the distribution's own probabilities: never below 0 or
// above 1, for every size of the parameters. Near the most likely count the terms are added
// outward until the rest cannot reach the last digit; a range that holds more terms than that
// walk may add is the integral of the probabilities plus its Euler-Maclaurin corrections.
double binomialInterval(double n, double p, double first, double last);
double poissonInterval(double lambda, double first, double last);
double hypergeometricInterval(double red, double white, double n, double first, double last);
// Here the counts are trials, as the tools count them: the r-th (the first) success on trial
// first..last.
double negativeBinomialInterval(double p, double r, double first, double last);
double geometricInterval(double p, double first, double last);

}  // namespace calc
