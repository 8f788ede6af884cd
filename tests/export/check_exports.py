#!/usr/bin/env python3
"""Checks of the exports against the report they stand beside.

  check_exports.py csv REPORT CSV     flood discharges and peaks, rounded as the
                                      report rounds them, equal the report's tables
  check_exports.py pdf REPORT PDF [PAPER]
                                      the PDF's sheets (fanfold, a4 or letter)
                                      hold the report's text, a new sheet at
                                      every "1", 132 columns and 66 lines at
                                      most, inside margins of 10 mm
  check_exports.py chart SVG CSV PNG  the chart renders in headless Chromium with
                                      nothing at its right-hand edge, its
                                      hydrograph lines start at (0, 0) and give
                                      back the CSV, each peak is marked where the
                                      CSV puts it, and the time axis ends where
                                      the floods have ended
  check_exports.py peaks SVG CSV REPORT PNG
                                      a Kajiyama or Rational chart renders with
                                      nothing at its right-hand edge and its
                                      legend writes the coefficients as the
                                      report's heading of the basin does

Exits 0 when the check holds; otherwise prints why and exits 1 (77 when a tool
it needs is missing).
"""
import csv
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from decimal import Decimal

SKIP = 77


def fail(why):
    print(why)
    sys.exit(1)


def need(tool):
    if shutil.which(tool) is None:
        print(f"{tool} is not installed")
        sys.exit(SKIP)


def records(report_path):
    data = open(report_path, "rb").read().decode("latin-1")
    if not data.endswith("\r\n") and data:
        fail("the report does not end with CR LF")
    return data.split("\r\n")[:-1]


def single(text):
    """The single-precision value that a CSV number reads back as."""
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def fixed(value, w, d):
    """The report's Fw.d field: at most seven significant digits of the exact
    value, rounded at the next digit, halves away from zero."""
    v = Decimal(value)
    negative = v < 0
    if v == 0:
        digits, e = "0", 0
    else:
        t = abs(v).as_tuple()
        digits = "".join(map(str, t.digits)).lstrip("0")
        e = len(digits) + t.exponent  # value = 0.D1D2... x 10^e
    f = e if v != 0 else 0
    n = f + d
    if n < 0:
        text = "." + "0" * d if d else "0."
        return text.rjust(w) if len(text) <= w else "*" * w
    k = min(n, 7)
    kept = digits[:k].ljust(k, "0")
    nxt = digits[k] if len(digits) > k else "0"
    if nxt >= "5":
        up = str(int(kept or "0") + 1).rjust(k, "0") if k else "1"
        if len(up) > k:
            f += 1
            n += 1
        kept = up
        k = len(kept)
    if kept.strip("0") == "":
        negative = False
    shown = kept.ljust(max(n, 0), "0")
    if f > 0:
        text = shown[:f] + "." + shown[f:n]
    else:
        text = ("0" if f == 0 and n == 0 else "") + "." + "0" * (-f) + shown[:n]
    if negative:
        text = "-" + text
    return text.rjust(w) if len(text) <= w else "*" * w


def by_basin(rows):
    basins = {}
    for r in rows:
        basins.setdefault((int(r["job"]), int(r["basin"])), []).append(r)
    return basins


def expected_tables(rows):
    """The report records that the CSV's rows of one basin predict."""
    floods = {}
    for r in rows:
        if r["quantity"] == "flood_discharge":
            floods.setdefault(int(r["return_period_years"]), []).append(r)
    tables = []
    if floods:
        columns = list(floods.values())
        lines = []
        for k in range(len(columns[0])):
            line = "  " + fixed(single(columns[0][k]["time_h"]), 5, 1)
            line += "".join(" " + fixed(single(c[k]["value"]), 9, 2) for c in columns)
            lines.append(line)
        tables.append(lines)
    kaji = [r for r in rows if r["quantity"] == "kajiyama_peak"]
    years = list(dict.fromkeys(int(r["return_period_years"]) for r in kaji))
    for y in years:
        q = [r for r in kaji if int(r["return_period_years"]) == y]
        tables.append([" " * 10 + str(y).rjust(5) + " " * 5 +
                       "".join(fixed(single(r["value"]), 10, 2) + " " * 5 for r in q)])
    for r in rows:
        if r["quantity"] == "rational_peak":
            tables.append([" " * 13 + r["return_period_years"].rjust(5) + " " * 4 +
                           fixed(single(r["value"]), 10, 2)])
    return tables


def check_csv(report_path, csv_path):
    report = [r.rstrip() for r in records(report_path)]
    with open(csv_path, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        fail("the CSV holds no rows")
    at = 0
    checked = 0
    for key, basin_rows in by_basin(rows).items():
        for table in expected_tables(basin_rows):
            want = [line.rstrip() for line in table]
            while at + len(want) <= len(report) and report[at:at + len(want)] != want:
                at += 1
            if at + len(want) > len(report):
                fail(f"job {key[0]} basin {key[1]}: not in the report in this order:\n" +
                     "\n".join(want[:3]))
            at += len(want)
            checked += len(want)
    print(f"{len(rows)} CSV rows; {checked} report lines matched")


PLOT_TITLE = "F L O O D   H Y D R O G R A P H"


def plot_cuts(scale, room, last_room):
    """Where the parts of a plot's grid end: as many parts as the grid needs,
    of about equal height, each ended at the scale line nearest to an equal
    share where the parts after it still hold the rest."""
    lines = len(scale)
    parts = 1
    while (parts - 1) * room + last_room < lines:
        parts += 1
    cuts, done = [], 0
    for k in range(1, parts):
        rest = parts - k + 1
        after = (rest - 2) * room + last_room
        even = done + (lines - done + rest // 2) // rest
        low, high = max(done + 1, lines - after), min(done + room, lines - 1)
        ends = [e for e in range(low, high + 1) if scale[e - 1]]
        cut = min(ends, key=lambda e: (abs(e - even), e)) if ends else min(max(even, low), high)
        cuts.append(cut)
        done = cut
    return cuts + [lines]


def plots_on_sheets(report):
    """The records as the PDF places them: each hydrograph plot (its page
    eject, title and blank lines, the grid lines with the frame in column
    18, the time axis to TIME IN HOURS, the peak to Q=) cut into parts of a
    sheet each, every part with the title (CONTINUED after the first) and
    the time axis."""
    out, k = [], 0
    is_grid = lambda r: len(r) > 17 and r[17] == "I"
    while k < len(report):
        rec = report[k]
        title = next((j for j in range(k + 1, min(k + 4, len(report)))
                      if PLOT_TITLE in report[j]), None)
        if rec[:1] != "1" or title is None:
            out.append(rec)
            k += 1
            continue
        g = k + 1
        while g < len(report) and not is_grid(report[g]):
            g += 1
        e = g
        while e < len(report) and is_grid(report[e]):
            e += 1
        q = e
        while q < len(report) and not ("Q=" in report[q] and "(CMS)" in report[q]):
            q += 1
        head, grid, tail = report[k:g], report[g:e], report[e:q + 1]
        axis = next(j for j, r in enumerate(tail) if "TIME IN HOURS" in r) + 1
        room = 66 - len(head) - axis
        cuts = plot_cuts([r[16:18] == "-I" for r in grid], room, room - (len(tail) - axis))
        done = 0
        for n, cut in enumerate(cuts):
            out += [r + " (CONTINUED)" if n and PLOT_TITLE in r else r for r in head]
            out += grid[done:cut] + tail[:axis]
            done = cut
        out += tail[axis:]
        k = q + 1
    return out


def sheets(report):
    """The report on 66-line sheets as a line printer puts it, but for a
    sheet on which nothing is printed, which the PDF leaves out, and the
    hydrograph plots, which it lays out on sheets of their own."""
    return [page for page in printer_sheets(plots_on_sheets(report))
            if any(text.strip() for text in page.values())]


def printer_sheets(report):
    """The report on 66-line sheets as a line printer puts it."""
    pages = [{}]
    line = 0
    printed = False
    for rec in report:
        control, text = (rec[:1] or " "), rec[1:133]
        if control == "1":
            if printed:
                pages.append({})
            line = 1
        elif control == "+":
            line = max(line, 1)
        else:
            line += 2 if control == "0" else 1
        while line > 66:
            pages.append({})
            line -= 66
        printed = True
        page = pages[-1]
        page[line] = text if line not in page else page[line]
    return pages


# Landscape sheet sizes in points, as pdfinfo rounds them.
PAPERS = {"fanfold": (1071.0, 792.0), "a4": (841.89, 595.276), "letter": (792.0, 612.0)}
MARGIN = 10 * 72 / 25.4  # points that must stay free at every edge


def page_sizes(pdf_path):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "100000", pdf_path],
                          capture_output=True, text=True, check=True).stdout
    return [(float(w), float(h)) for w, h in
            re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info)]


def words_by_page(pdf_path):
    """The words of every page as pdftotext -bbox finds them: (xMin, yMin,
    xMax, yMax, text), in its reading order."""
    html = subprocess.run(["pdftotext", "-bbox", pdf_path, "-"], capture_output=True,
                          text=True, check=True).stdout
    pages = []
    for page in re.findall(r"<page [^>]*>(.*?)</page>", html, re.S):
        pages.append([(float(a), float(b), float(c), float(d), unescape(t)) for a, b, c, d, t in
                      re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                                 r'yMax="([\d.]+)">([^<]*)</word>', page)])
    return pages


def unescape(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"') \
               .replace("&apos;", "'").replace("&amp;", "&")


def fit(pairs):
    """Least squares of y = a + b x; returns a, b and the largest residual."""
    n = len(pairs)
    mx = sum(x for x, _ in pairs) / n
    my = sum(y for _, y in pairs) / n
    sxx = sum((x - mx) ** 2 for x, _ in pairs)
    b = sum((x - mx) * (y - my) for x, y in pairs) / sxx
    a = my - b * mx
    return a, b, max(abs(y - a - b * x) for x, y in pairs)


def grid(pages, words):
    """Column and line pitch of the sheets, from every word's place against
    the column and the line that the report gives it."""
    columns, lines = [], []
    for n, (page, found) in enumerate(zip(pages, words), 1):
        want = [(line, m.start() + 1, m.group()) for line in sorted(page)
                for m in re.finditer(r"\S+", page[line])]
        found = sorted(found, key=lambda w: (round(w[1], 1), w[0]))
        if [w[2] for w in want] != [f[4] for f in found]:
            fail(f"page {n}: the words are not the report's")
        columns += [(col, f[0]) for (_, col, _), f in zip(want, found)]
        lines += [(line, f[1]) for (line, _, _), f in zip(want, found)]
    left, pitch, off = fit(columns)
    if off > 0.02 * pitch:
        fail(f"a character stands {off:.3f} pt off its column")
    top, height, off = fit(lines)
    if off > 0.02 * height:
        fail(f"a line stands {off:.3f} pt off its place")
    return left, pitch, top, height


def check_pdf(report_path, pdf_path, paper="fanfold"):
    need("pdftotext")
    width, height = PAPERS[paper]
    sizes = page_sizes(pdf_path)
    wrong = [s for s in sizes if abs(s[0] - width) > 0.5 or abs(s[1] - height) > 0.5]
    if not sizes or wrong:
        fail(f"the sheets are not {paper} ({width} x {height} pt): {wrong or sizes}")
    info = subprocess.run(["pdfinfo", pdf_path], capture_output=True, text=True,
                          check=True).stdout
    subject = re.search(r"^Subject:\s*(.*)$", info, re.M)
    if "Title:           Design-flood report" not in info or not subject or \
            "m\u00b3/s" not in subject.group(1) or "km\u00b2" not in subject.group(1):
        fail(f"the PDF's title and subject do not give the units with superscripts:\n{info}")
    pages = sheets(records(report_path))
    if len(sizes) != len(pages):
        fail(f"{len(sizes)} PDF pages for {len(pages)} sheets")
    for n, page in enumerate(pages, 1):
        if max(page, default=0) > 66:
            fail(f"sheet {n} holds more than 66 lines")
        texts = list(page.values())
        if not any(t.strip() for t in texts):
            fail(f"sheet {n} is empty")
        # Every sheet of a hydrograph plot has its title and its time axis.
        if any(t[15:17] == "-I" for t in texts) and not (
                any(PLOT_TITLE in t for t in texts) and any("TIME IN HOURS" in t for t in texts)):
            fail(f"sheet {n} holds a part of a plot without its title or its time axis")
    for page in pages:
        for line in [k for k, text in page.items() if not text.strip()]:
            del page[line]

    # Every word inside the margins, every character on a grid of 132
    # columns and 66 lines that fits inside them too.
    words = words_by_page(pdf_path)
    for n, found in enumerate(words, 1):
        for x0, y0, x1, y1, text in found:
            if x0 < MARGIN or y0 < MARGIN or x1 > width - MARGIN or y1 > height - MARGIN:
                fail(f"page {n}: {text!r} at ({x0:.1f}, {y0:.1f})-({x1:.1f}, {y1:.1f}) "
                     f"is in the margin")
    left, pitch, top, line = grid(pages, words)
    box = max(w[3] - w[1] for found in words for w in found)
    if left + pitch < MARGIN or left + 132 * pitch > width - MARGIN:
        fail(f"132 columns of {pitch:.3f} pt from {left + pitch:.1f} pt leave the margins")
    if top + line < MARGIN or top + 66 * line + box > height - MARGIN:
        fail(f"66 lines of {line:.3f} pt from {top + line:.1f} pt leave the margins")

    text = subprocess.run(["pdftotext", "-fixed", f"{pitch:.6f}", pdf_path, "-"],
                          capture_output=True, text=True, check=True).stdout
    got = text.split("\f")
    if got and got[-1].strip() == "":
        got = got[:-1]
    if len(got) != len(pages):
        fail(f"{len(got)} pages of text for {len(pages)} sheets")
    shift = None
    for n, (page, txt) in enumerate(zip(pages, got), 1):
        want = [page[k].rstrip() for k in sorted(page)]
        have = [l.rstrip() for l in txt.split("\n") if l.strip()]
        if len(want) != len(have):
            fail(f"page {n}: {len(have)} lines of text for {len(want)}")
        for w, h in zip(want, have):
            if shift is None:
                shift = (len(h) - len(h.lstrip())) - (len(w) - len(w.lstrip()))
            if h != " " * shift + w:
                fail(f"page {n}: {h!r} for {w!r}")
    print(f"{len(pages)} {paper} pages of {width} x {height} pt match the report: "
          f"columns of {pitch:.3f} pt from {left + pitch:.1f} pt, lines of {line:.3f} pt")


def png_pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("the screenshot is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        fail(f"unexpected PNG format {depth}/{colour}")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def render(svg_path, png_path, width, height):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        print("chromium is not installed")
        sys.exit(SKIP)
    profile = tempfile.mkdtemp(prefix="df-chromium-")
    args = [browser, "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", f"--screenshot={png_path}",
            f"--window-size={width},{height}", "file://" + os.path.abspath(svg_path)]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    subprocess.run(args, capture_output=True, timeout=120)
    shutil.rmtree(profile, ignore_errors=True)
    if not os.path.exists(png_path):
        fail("chromium made no screenshot")


def on_line(line, t, q, tx, ty):
    for (t0, q0), (t1, q1) in zip(line, line[1:]):
        if t0 - tx <= t <= t1 + tx:
            at = q0 if abs(t1 - t0) < 1e-12 else q0 + (q1 - q0) * (t - t0) / (t1 - t0)
            if abs(at - q) <= ty:
                return True
    return any(abs(t - pt) <= tx and abs(q - pq) <= ty for pt, pq in line)


RIGHT_EDGE = 12  # pixels at the right-hand edge of a chart left blank


def csv_rows(csv_path, meta, quantity):
    with open(csv_path, newline="") as f:
        return [r for r in csv.DictReader(f) if r["quantity"] == quantity and
                int(r["job"]) == meta["job"] and int(r["basin"]) == meta["basin"]]


def expected_end(floods, tick):
    """Where every flood has fallen below 1 % of its peak, for good, rounded
    up to a tick, but not past the last step."""
    last = max(t for data in floods for t, _ in data)
    fallen = 0.0
    for data in floods:
        peak = max(q for _, q in data)
        if peak <= 0:
            continue
        above = [k for k, (_, q) in enumerate(data) if q >= 0.01 * peak]
        fallen = max(fallen, data[min(above[-1] + 1, len(data) - 1)][0])
    if fallen <= 0:
        return last
    return min(math.ceil(fallen / tick - 1e-9) * tick, last)


def rendered(svg_path, png_path):
    """The chart's SVG text, its metadata and its screenshot's size and
    drawn pixels, once the screenshot has shown nothing drawn at the
    right-hand edge."""
    svg = open(svg_path).read()
    size = re.search(r'<svg[^>]*width="(\d+)px" height="(\d+)px"', svg)
    if not size:
        fail("the chart has no size in pixels")
    width, height = int(size.group(1)), int(size.group(2))
    render(svg_path, png_path, width, height)
    w, h, bpp, rows = png_pixels(png_path)
    if (w, h) != (width, height):
        fail(f"screenshot of {w}x{h} for a chart of {width}x{height}")
    drawn = sum(1 for row in rows for x in range(0, len(row), bpp)
                if row[x:x + 3] != b"\xff\xff\xff")
    if drawn < w * h // 100:
        fail(f"only {drawn} drawn pixels")
    # Nothing runs off the chart: the title (80 characters at most) and the
    # legend stop short of the right-hand edge.
    edge = [(x // bpp, y) for y, row in enumerate(rows)
            for x in range((w - RIGHT_EDGE) * bpp, len(row), bpp)
            if row[x:x + 3] != b"\xff\xff\xff"]
    if edge:
        fail(f"{len(edge)} pixels drawn in the right-hand {RIGHT_EDGE} px, the first at {edge[0]}")
    meta = json.loads(re.search(r'<metadata id="designflood-chart">(.*?)</metadata>', svg,
                                re.S).group(1))
    return svg, meta, f"{w}x{h} screenshot, {drawn} drawn pixels"


def check_chart(svg_path, csv_path, png_path):
    svg, meta, shot = rendered(svg_path, png_path)
    x, y = meta["x"], meta["y"]
    lines, dots = [], []
    for style, d in re.findall(r'<path style="([^"]*)" d="([^"]*)"', svg):
        numbers = [float(v) for v in re.findall(r"[-\d.e]+", d)]
        if "C" in d and "Z" in d and "fill:rgb(" in style:
            # A dot: the centre of the circle's curve points.
            dots.append((re.search(r"fill:(rgb\([^)]*\))", style).group(1),
                         (min(numbers[0::2]) + max(numbers[0::2])) / 2,
                         (min(numbers[1::2]) + max(numbers[1::2])) / 2))
        if "stroke-width:2;" not in style or "Z" in d:
            continue
        points = re.findall(r"[ML] ([-\d.e]+) ([-\d.e]+)", d)
        lines.append((re.search(r"stroke:(rgb\([^)]*\))", style).group(1),
                      [((float(px) - x["origin_px"]) / x["px_per_unit"],
                        (float(py) - y["origin_px"]) / y["px_per_unit"]) for px, py in points]))
    rows = csv_rows(csv_path, meta, "flood_discharge")
    peaks = csv_rows(csv_path, meta, "flood_peak")
    if len(lines) != len(meta["series"]) or not lines:
        fail(f"{len(lines)} hydrograph lines for {len(meta['series'])} return periods")
    tx = 0.5 / abs(x["px_per_unit"])
    ty = 0.5 / abs(y["px_per_unit"])
    floods = []
    for series, (ink, line) in zip(meta["series"], lines):
        years = series["years"]
        data = [(float(r["time_h"]), float(r["value"])) for r in rows
                if int(r["return_period_years"]) == years]
        if len(data) != 50:
            fail(f"{years}-yr: {len(data)} CSV rows")
        floods.append(data)
        # A hydrograph starts from nothing at the start of the storm.
        if abs(line[0][0]) > tx or abs(line[0][1]) > ty:
            fail(f"{years}-yr: the line starts at {line[0]}, not at (0, 0)")
        # The drawing may leave out points that lie on a straight run, so
        # every drawn corner must be a data point and every data point must
        # lie on the drawn line.
        for t, q in line[1:]:
            if not any(abs(t - dt) <= tx and abs(q - dq) <= ty for dt, dq in data):
                fail(f"{years}-yr: drawn point ({t}, {q}) is no CSV point")
        for dt, dq in data:
            if not on_line(line, dt, dq, tx, ty):
                fail(f"{years}-yr: CSV point ({dt}, {dq}) is not on the line")
        # The peak, as the CSV gives it, marked by a dot of the line's colour.
        peak = [r for r in peaks if int(r["return_period_years"]) == years]
        if len(peak) != 1 or (single(peak[0]["time_h"]), single(peak[0]["value"])) != \
                (single(series["peak_h"]), single(series["peak_m3s"])):
            fail(f"{years}-yr: peak {series.get('peak_m3s')} at {series.get('peak_h')} h, "
                 f"the CSV's {[(r['value'], r['time_h']) for r in peak]}")
        px = x["origin_px"] + x["px_per_unit"] * float(peak[0]["time_h"])
        py = y["origin_px"] + y["px_per_unit"] * float(peak[0]["value"])
        if not any(c == ink and abs(cx - px) < 0.5 and abs(cy - py) < 0.5 for c, cx, cy in dots):
            fail(f"{years}-yr: no dot of its colour at its peak ({px:.1f}, {py:.1f})")
    # The time axis ends where the floods have ended.
    want = expected_end(floods, x["tick"])
    if abs(x["end"] - want) > 1e-6 * max(1.0, want):
        fail(f"the time axis ends at {x['end']} h, not at {want} h")
    print(f"{shot}, {len(lines)} lines and their peaks match the CSV, time axis to {x['end']} h")


def round_ticks(name, axis, top):
    """An axis ticked from 0 in one round step (1, 2 or 5 times a power of
    ten) up to `top`."""
    ticks = axis["ticks"]
    if len(ticks) < 2 or ticks[0] != 0:
        fail(f"{name}: ticks {ticks} do not start at 0")
    step = ticks[1]
    mantissa = step / 10 ** math.floor(math.log10(step))
    if not any(abs(mantissa - m) < 1e-6 for m in (1, 2, 5)):
        fail(f"{name}: a step of {step} is not 1, 2 or 5 times a power of ten")
    if any(abs(t - k * step) > 1e-6 * step for k, t in enumerate(ticks)):
        fail(f"{name}: ticks {ticks} are not every {step}")
    if abs(ticks[-1] - top) > 1e-6 * max(1.0, top):
        fail(f"{name}: the last tick {ticks[-1]} is not the top {top}")


def check_scales(meta, floods, rain_rows):
    """From the chart's own data: round ticks on every axis, the discharge
    axis reaching above every flood and the rainfall axis below every
    rainfall, the floods a twentieth of the plot's height clear of the
    rainfall bars, and each peak labelled with the report's digits (F9.2
    m3/s as the plot's Q=, F5.1 hours as the summary table's TIME)."""
    x, y, rain = meta["x"], meta["y"], meta["rain"]
    height = 470.0  # the plot, 60 to 530 px
    q_top = -height / y["px_per_unit"]
    r_top = height / rain["px_per_unit"]
    round_ticks("time", x, x["ticks"][-1])
    if x["ticks"][-1] < x["end"] - 1e-6 and x["ticks"][-1] + x["tick"] <= x["end"] + 1e-6:
        fail(f"time: ticks {x['ticks']} stop short of the end {x['end']}")
    round_ticks("discharge", y, q_top)
    round_ticks("rainfall", rain, r_top)
    shown = [q for data in floods for t, q in data if t <= x["end"] + 1e-6]
    top = max(shown)
    rain_top = max((float(r["value"]) for r in rain_rows), default=0.0)
    if q_top < top or r_top < rain_top:
        fail(f"a scale ({q_top} m3/s, {r_top} mm) below its data ({top}, {rain_top})")
    flood_px = y["origin_px"] + y["px_per_unit"] * top
    rain_px = rain["origin_px"] + rain["px_per_unit"] * rain_top
    if abs(flood_px - meta["flood_top_px"]) > 0.01 or abs(rain_px - meta["rain_bottom_px"]) > 0.01:
        fail(f"the highest flood at {flood_px:.2f} px and the lowest rain at {rain_px:.2f} px, "
             f"not {meta['flood_top_px']} and {meta['rain_bottom_px']}")
    if flood_px - rain_px < 0.05 * height - 0.01 or abs(meta["headroom_px"] -
                                                        (flood_px - rain_px)) > 0.01:
        fail(f"{flood_px - rain_px:.2f} px between the floods and the rainfall")
    for series in meta["series"]:
        want = (fixed(single(series["peak_m3s"]), 9, 2).strip() + " m\u00b3/s at " +
                fixed(single(series["peak_h"]), 5, 1).strip() + " h")
        if series["label"] != want:
            fail(f"{series['years']}-yr: label {series['label']!r}, not {want!r}")


def chart_meta(svg_path):
    with open(svg_path, encoding="utf-8") as f:
        svg = f.read()
    return json.loads(re.search(r'<metadata id="designflood-chart">(.*?)</metadata>', svg,
                                re.S).group(1))


def check_chart_data(svg_path, csv_path):
    """A chart's own data, without drawing it: its scales and labels (above),
    and for a peak chart each bar's value as the report's table writes it
    (F10.2)."""
    meta = chart_meta(svg_path)
    if meta["kind"] == "hydrograph":
        rows = csv_rows(csv_path, meta, "flood_discharge")
        floods = [[(float(r["time_h"]), float(r["value"])) for r in rows
                   if int(r["return_period_years"]) == s["years"]] for s in meta["series"]]
        check_scales(meta, floods, csv_rows(csv_path, meta, "effective_rainfall"))
        print(f"{svg_path}: ticks {meta['x']['ticks']} h, {meta['y']['ticks']} m3/s, "
              f"{meta['rain']['ticks']} mm; {meta['headroom_px']} px of headroom; labels "
              f"{[s['label'] for s in meta['series']]}")
        return
    rows = csv_rows(csv_path, meta, "kajiyama_peak") + csv_rows(csv_path, meta, "rational_peak")
    values = [fixed(single(r["value"]), 10, 2).strip() for r in rows]
    if meta["values"] != values:
        fail(f"bar values {meta['values']} for the report's {values}")
    top = -470.0 / meta["y"]["px_per_unit"]
    round_ticks("peak discharge", meta["y"], top)
    if top < max(float(r["value"]) for r in rows):
        fail(f"the scale's top {top} is below a peak")
    print(f"{svg_path}: ticks {meta['y']['ticks']} m3/s, bar values {meta['values']}")


def check_peaks(svg_path, csv_path, report_path, png_path):
    """The legend of a Kajiyama or Rational chart names the coefficient as the
    report's heading of that basin writes it: C(0.0072) ... as CK = 0.0072
    ..., (C= .70) as C = .70."""
    svg, meta, shot = rendered(svg_path, png_path)
    with open(csv_path, newline="") as f:
        titles = {r["title"] for r in csv.DictReader(f)
                  if int(r["job"]) == meta["job"] and int(r["basin"]) == meta["basin"]}
    if len(titles) != 1:
        fail(f"job {meta['job']} basin {meta['basin']}: titles {titles} in the CSV")
    title = titles.pop()
    report = records(report_path)
    start = next((k for k, r in enumerate(report) if r[1:].strip() == title), None)
    if start is None:
        fail("the basin's title is not in the report")
    for r in report[start:]:
        kajiyama = re.findall(r"C\((\d?\.\d+)\)", r)
        rational = re.search(r"FORMULA \(C=(.{4})\)", r)
        if kajiyama or rational:
            break
    else:
        fail("no coefficient heading after the basin's title")
    want = [f"CK = {c}" for c in kajiyama] if kajiyama else [f"C = {rational.group(1).strip()}"]
    if meta["legend"] != want:
        fail(f"legend {meta['legend']} for the report's {want}")
    print(f"{shot}, legend {meta['legend']} as the report writes it")


def main():
    if len(sys.argv) < 2:
        fail(__doc__)
    what, args = sys.argv[1], sys.argv[2:]
    {"csv": check_csv, "pdf": check_pdf, "chart": check_chart, "peaks": check_peaks,
     "chart-data": check_chart_data}[what](*args)


if __name__ == "__main__":
    main()
