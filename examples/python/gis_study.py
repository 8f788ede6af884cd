#!/usr/bin/env python3
"""A study of a GIS layer: a small GeoPackage of basin polygons, every basin
run by designflood.study with its area taken from its polygon, the peaks
written back as a layer of the same polygons, and two maps drawn from it.

    gis_study.py [--basins GPKG] [--peaks GPKG] [--maps PREFIX] [--scheduler ADDRESS]

The basins (made here, in longitude and latitude) have no area column:
designflood.study measures each polygon in an equal-area projection and
sets AREA from it.  Each row runs as the template of its METHOD (the
regional study's templates: METHOD 1 Nakayasu, 3 Kajiyama).  The peaks
layer (``peaks`` in PEAKS) holds the basins' attributes, AREA, the peaks,
times and Francou-Rodier K of every return period, and each row's status.
PREFIX_peak_100.png maps the 100-year peaks, PREFIX_k_100.png their K.
Needs python3-geopandas and python3-matplotlib.
"""

import argparse
import os
import pathlib

import numpy

HERE = pathlib.Path(__file__).resolve().parent
TEMPLATES = {method: HERE / "regional_templates" / f"method{method}.json" for method in (1, 3)}
FIELDS = {"name": "TITLE", "method": "METHOD", "length_km": "XL", "dt_h": "DT", "c": "C"}

# Where the basins lie: UTM zone 54N, around 139.5 E, 35.8 N.
UTM = "EPSG:32654"
ORIGIN = (380000.0, 3960000.0)


def basin_polygon(centre, radius, seed):
    """An irregular polygon of twelve corners around a centre (metres)."""
    from shapely.geometry import Polygon
    rng = numpy.random.default_rng(seed)
    angles = numpy.linspace(0.0, 2.0 * numpy.pi, 12, endpoint=False)
    radii = radius * rng.uniform(0.7, 1.3, len(angles))
    return Polygon(zip(centre[0] + radii * numpy.cos(angles), centre[1] + radii * numpy.sin(angles)))


def make_basins(path):
    """A GeoPackage of 4 x 3 basins in longitude and latitude, without areas."""
    import geopandas
    rng = numpy.random.default_rng(30)
    rows, shapes = [], []
    for k in range(12):
        i, j = divmod(k, 4)
        centre = (ORIGIN[0] + 16000.0 * j, ORIGIN[1] + 16000.0 * i)
        radius = float(rng.uniform(2500.0, 7000.0))
        shapes.append(basin_polygon(centre, radius, k))
        rows.append({"name": f"GIS BASIN {k + 1:02d}", "method": 3 if k % 3 == 2 else 1,
                     "length_km": round(radius / 1000.0 * 2.2, 2),
                     "dt_h": 0.5 if radius < 4000.0 else 1.0, "c": round(float(rng.uniform(0.5, 0.7)), 2)})
    layer = geopandas.GeoDataFrame(rows, geometry=shapes, crs=UTM).to_crs("EPSG:4326")
    layer.to_file(path, layer="basins", driver="GPKG")
    return layer


def draw_map(peaks, column, title, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(7, 5))
    peaks.plot(column=column, ax=ax, legend=True, edgecolor="black", linewidth=0.5,
               missing_kwds={"color": "lightgrey", "label": "no value"})
    for _, row in peaks.iterrows():
        where = row.geometry.representative_point()
        ax.annotate(row["name"][-2:], (where.x, where.y), ha="center", fontsize=7)
    ax.set_title(title)
    ax.set_xlabel("longitude")
    ax.set_ylabel("latitude")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--basins", default="gis_basins.gpkg")
    parser.add_argument("--peaks", default="gis_peaks.gpkg")
    parser.add_argument("--maps", default="gis")
    parser.add_argument("--scheduler", help="a running Dask scheduler, tcp://HOST:8786")
    args = parser.parse_args()
    import designflood
    make_basins(args.basins)
    client = None
    if args.scheduler:
        from distributed import Client
        client = Client(args.scheduler)
    try:
        peaks = designflood.study(args.basins, TEMPLATES, FIELDS, client=client)
    finally:
        if client is not None:
            client.close()
    designflood.study.write_peaks(peaks, args.peaks)
    draw_map(peaks, "peak_m3s_100", "100-year peak discharge (m3/s)", f"{args.maps}_peak_100.png")
    draw_map(peaks, "francou_rodier_k_100", "Francou-Rodier K of the 100-year peak",
             f"{args.maps}_k_100.png")
    print(f"{len(peaks)} basins, {int((peaks['status'] != 'ok').sum())} failed: {args.peaks}, "
          f"{args.maps}_peak_100.png, {args.maps}_k_100.png")


if __name__ == "__main__":
    os.environ.setdefault("MPLBACKEND", "Agg")
    main()
