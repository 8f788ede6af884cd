"""How a Result and a Deck show themselves in a notebook (Jupyter's
``_repr_html_``): a result as its status, its peaks as a table and its
first basin's chart; a deck as its cards under a column ruler."""

import html

_PEAK_FRAMES = ("peaks", "kajiyama_peaks", "rational_peaks")


def _status_line(result):
    if result.ok:
        return f"<b>{html.escape(result.deck_name)}</b>: status 0"
    why = html.escape(str(result.error)) if result.error is not None else ""
    return (f"<b>{html.escape(result.deck_name)}</b>: status {result.status}"
            f"{': ' + why if why else ''}")


def _peaks_table(result):
    for name in _PEAK_FRAMES:
        frame = getattr(result, name)
        if len(frame):
            return f"<p>{name}</p>" + frame.to_html(index=False, max_rows=60)
    return "<p>no peaks</p>"


def _first_basin_chart(result):
    """The first basin's chart: the program's own SVG when the run drew its
    charts, else its flood hydrographs drawn as lines."""
    if result.charts:
        first = sorted(result.charts)[0]
        return result.charts[first].decode("utf-8", "replace")
    frame = result.hydrographs
    if not len(frame):
        return ""
    first = frame[(frame["job"] == frame["job"].iloc[0])
                  & (frame["basin"] == frame["basin"].iloc[0])]
    return _lines_svg(first, f"{first['title'].iloc[0]}: flood hydrographs")


def _lines_svg(frame, caption, width=480, height=240, margin=30):
    t_top = max(frame["time_h"].max(), 1e-9)
    q_top = max(frame["discharge_m3s"].max(), 1e-9)
    from ._core import series_colours as colours  # the program's charts' colours
    lines = []
    for k, (years, part) in enumerate(frame.groupby("return_period", sort=True)):
        points = " ".join(
            f"{margin + (width - 2 * margin) * t / t_top:.1f},"
            f"{height - margin - (height - 2 * margin) * q / q_top:.1f}"
            for t, q in zip(part["time_h"], part["discharge_m3s"]))
        colour = colours[k % len(colours)]
        lines.append(f'<polyline fill="none" stroke="{colour}" points="{points}"/>'
                     f'<text x="{width - margin}" y="{margin + 12 * k}" fill="{colour}" '
                     f'font-size="10" text-anchor="end">{years} years</text>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
            f'<rect x="{margin}" y="{margin}" width="{width - 2 * margin}" '
            f'height="{height - 2 * margin}" fill="none" stroke="#999"/>'
            f'<text x="{margin}" y="{margin - 8}" font-size="11">{html.escape(caption)}</text>'
            f'<text x="{margin}" y="{height - 8}" font-size="10">0 h</text>'
            f'<text x="{width - margin}" y="{height - 8}" font-size="10" text-anchor="end">'
            f'{t_top:g} h</text>'
            f'<text x="4" y="{margin + 10}" font-size="10">{q_top:.4g} m3/s</text>'
            + "".join(lines) + "</svg>")


def result_html(result):
    return "<div>" + "".join(
        [f"<p>{_status_line(result)}</p>", _peaks_table(result),
         _first_basin_chart(result)]) + "</div>"


def column_ruler(width=80):
    """Two lines that number the columns of a card: tens above, units below."""
    tens = "".join(str(c // 10 % 10) if c % 10 == 0 else " " for c in range(1, width + 1))
    units = "".join(str(c % 10) for c in range(1, width + 1))
    return tens + "\n" + units


def deck_html(deck):
    cards = deck.to_cards().replace("\r\n", "\n").rstrip("\n")
    width = max([80] + [len(line) for line in cards.split("\n")])
    shown = html.escape(cards.encode("utf-8", "surrogateescape").decode("utf-8", "backslashreplace"))
    return (f"<div><b>{html.escape(deck.name)}</b>"
            f'<pre style="line-height:1.2"><span style="color:#888">'
            f"{html.escape(column_ruler(width))}</span>\n{shown}</pre></div>")
