#!/usr/bin/env python3
"""Works out the expected peaks of the peak tests from the formulas alone.

Arithmetic model: each expression between two stores is evaluated in decimal
at 50 digits (far more than the 64-bit significand of the evaluation format;
a flag warns when a stored value lies so near a rounding boundary of single
precision that the two could differ), and rounded to the nearest single when
it is stored.  Constants are the single values of their literals.  The field
text is the Fw.d rule of the report: the exact decimal value of the single,
seven significant digits kept, rounded up when the next digit is 5 or more.

  python3 hand_worked.py      prints every value the tests use
"""
import struct
from decimal import Decimal as D, getcontext
from fractions import Fraction as Fr

getcontext().prec = 50


def f32(x):
    """Nearest single (ties to even) of a Decimal, returned as an exact Decimal."""
    q = Fr(x)
    if q == 0:
        return D(0)
    near = struct.unpack('f', struct.pack('f', float(q)))[0]
    # float(q) is the nearest double; step by single ulps to the nearest single.
    best = None
    bits = struct.unpack('I', struct.pack('f', near))[0]
    for b in (bits - 1, bits, bits + 1):
        c = Fr(struct.unpack('f', struct.pack('I', b))[0])
        if best is None or abs(c - q) < abs(best - q) or (
                abs(c - q) == abs(best - q) and b % 2 == 0):
            best = c
    lo, hi = sorted([best, Fr(struct.unpack('f', struct.pack('I', bits + 1))[0])])
    ulp = abs(Fr(struct.unpack('f', struct.pack('I', bits + 1))[0]) - Fr(near))
    mid_dist = min(abs(q - (best + ulp / 2)), abs(q - (best - ulp / 2))) / ulp
    if mid_dist == 0:
        print(f'  (an exact tie at {float(q)!r}: a sum of two singles, exact at any'
              ' precision, so both round it to even)')
    elif mid_dist < Fr(1, 2 ** 30):
        print(f'  ** WARNING: {float(q)!r} lies {float(mid_dist):.3g} ulp from a rounding boundary')
    return D(best.numerator) / D(best.denominator)


def lit(text):
    return f32(D(text))


def fmt(value, w, d):
    """The Fw.d field of a single, by the report's rule."""
    v = Fr(value)
    neg = v < 0
    a = abs(v)
    if a == 0:
        digits, E = '0', 0
    else:
        s = format(D(a.numerator) / D(a.denominator), '.120e')  # exact enough
        mant, exp = s.split('e')
        digits = mant.replace('.', '').rstrip('0') or '0'
        E = int(exp) + 1
    F = E if a != 0 else 0
    N = F + d
    if N < 0:
        text = '.' + '0' * d if d else '0.'
        return text.rjust(w) if len(text) <= w else '*' * w
    K = min(N, 7)
    kept = list(digits[:K].ljust(K, '0'))
    nxt = digits[K] if len(digits) > K else '0'
    if nxt >= '5':
        i = K - 1
        while i >= 0 and kept[i] == '9':
            kept[i] = '0'
            i -= 1
        if i < 0:
            kept = ['1'] + kept
            F += 1
            N += 1
        else:
            kept[i] = str(int(kept[i]) + 1)
    if all(c == '0' for c in kept):
        neg = False
    pos = lambda k: kept[k] if k < len(kept) else '0'
    t = '-' if neg else ''
    idx = 0
    if F > 0:
        t += ''.join(pos(k) for k in range(F))
        idx = F
    elif N == 0:
        t += '0'
    t += '.'
    if F < 0:
        t += '0' * (-F)
    count = N - F if F > 0 else N
    t += ''.join(pos(idx + k) for k in range(count))
    return t.rjust(w) if len(t) <= w else '*' * w


def log10(x):
    return x.log10()


def pw(b, e):
    return b ** e


# ---- Kajiyama -----------------------------------------------------------
CK = [lit(c) for c in ('0.0072', '0.0080', '0.0088', '0.0096', '0.0104')]


def kajiyama(XL, AREA, rains):
    XL, AREA = lit(XL), lit(AREA)
    FK = f32(AREA / (XL * XL) + lit('4.0'))
    QK = [[f32((lit(r) + lit('310.0')) * c * FK) for c in CK] for r in rains]
    if AREA > lit('42.9'):
        EK = f32(lit('0.6784') - lit('0.0101') * log10(AREA))
        GK = lit('1.886')
    else:
        EK = f32(lit('1.016') - lit('0.1135') * log10(AREA))
        GK = None
    APOW = f32(pw(AREA, EK))
    QPK = [[f32(APOW * q * GK) if GK else f32(APOW * q) for q in row] for row in QK]
    return FK, EK, APOW, QK, QPK


# ---- Rational -----------------------------------------------------------
def delt(KF, DELL, DELH):
    SLOPE = f32(DELH / DELL)
    if KF == 2:
        return f32(lit('0.06626') * pw(lit('0.001') * DELL, lit('0.77'))
                   / pw(SLOPE, lit('0.385')))
    if KF == 3:
        return f32(lit('0.444') * (lit('0.001') * DELL)
                   / (lit('60.0') * pw(SLOPE, lit('0.515'))))
    W = f32(lit('72.0') * pw(SLOPE, lit('0.6')))
    return f32(lit('0.001') * DELL / W)


def rational(KF, reaches, AREA, C, rains):
    AREA, C = lit(AREA), lit(C)
    TC = SUMH = SUML = D(0)
    DELT = []
    for L, H in reaches:
        L, H = lit(L), lit(H)
        t = delt(KF, L, H)
        DELT.append(t)
        TC, SUMH, SUML = f32(TC + t), f32(SUMH + H), f32(SUML + L)
    QR = []
    for r in rains:
        RI = f32(lit(r) / TC)
        QR.append(f32(RI * C * AREA * lit('0.2778')))
    BL = f32(SUML / lit('1000'))
    return DELT, SUML, SUMH, TC, QR, BL


def show(name, v, w=10, d=2):
    print(f'  {name:14s} {float(v)!r:>24}  F{w}.{d} [{fmt(v, w, d)}]')


if __name__ == '__main__':
    for XL, AREA, rains in (('10', '100', ('200', '0')),
                            ('5', '42.9', ('150',)),
                            ('2', '4', ('100',))):
        FK, EK, APOW, QK, QPK = kajiyama(XL, AREA, rains)
        print(f'Kajiyama XL={XL} AREA={AREA}')
        show('FK', FK); show('EK', EK, 10, 6); show('APOW', APOW, 12, 5)
        for r, row in zip(rains, QPK):
            for j, q in enumerate(row):
                show(f'QPK({r},{j + 1})', q)
    for KF in (2, 3, 1):
        for reaches in ([('1000', '10')], [('1000', '10'), ('1000', '10')],
                        [('2000', '50'), ('1500', '15')]):
            DELT, SUML, SUMH, TC, QR, BL = rational(KF, reaches, '25', '0.6',
                                                    ('200', '100'))
            print(f'Rational KF={KF} reaches={reaches}')
            for i, t in enumerate(DELT):
                show(f'DELT({i + 1})', t, 20, 2); show(f'DELT({i + 1})', t, 14, 8)
            show('SUML', SUML, 20); show('SUMH', SUMH, 20); show('TC', TC, 20)
            show('TC', TC, 14, 8)
            show('BL', BL, 8)
            for r, q in zip(('200', '100'), QR):
                show(f'QR({r})', q)
