"""designflood.study on GIS layers: polygons give AREA from their geometry
in an equal-area projection where the table has no area column, the peaks
come back as a layer of the same geometries, the command writes it as a
GeoPackage, the example writes its layer and its maps; without geopandas
tables still work and a layer says why it cannot be read."""

import importlib.util
import os
import subprocess
import sys

import numpy
import pandas
import pytest

import designflood
from conftest import SOURCE
from study_support import TEMPLATES, holds_every_peak

HAVE_GIS = importlib.util.find_spec("geopandas") is not None
gis = pytest.mark.skipif(not HAVE_GIS, reason="python3-geopandas is not installed")
TABLE = SOURCE / "examples" / "python" / "regional_basins.csv"
FIELDS = {"name": "TITLE", "method": "METHOD", "length_km": "XL", "dt_h": "DT", "c": "C"}


def rectangles(sizes_km, crs="EPSG:32654"):
    """Kajiyama and Nakayasu basins as rectangles of known sizes, in UTM
    metres, given to the study in longitude and latitude."""
    import geopandas
    from shapely.geometry import box
    shapes = [box(400000.0 + 30000.0 * k, 3950000.0, 400000.0 + 30000.0 * k + w * 1000.0,
                  3950000.0 + h * 1000.0) for k, (w, h) in enumerate(sizes_km)]
    rows = [{"name": f"RECTANGLE {k}", "method": 3 if k % 2 else 1, "length_km": 9.0, "dt_h": 1.0,
             "c": 0.6} for k in range(len(sizes_km))]
    return geopandas.GeoDataFrame(rows, geometry=shapes, crs=crs).to_crs("EPSG:4326")


@gis
def test_polygons_give_the_area_and_the_peaks_come_back_on_the_same_geometries(tmp_path):
    sizes = [(5.0, 4.0), (10.0, 12.5), (2.0, 3.0), (15.0, 20.0)]
    layer = rectangles(sizes)
    peaks = designflood.study(layer, TEMPLATES, FIELDS)
    assert isinstance(peaks, type(layer)) and peaks.crs == layer.crs
    assert peaks.geometry.geom_equals(layer.geometry).all()
    # The rectangles' areas in UTM are w x h; the equal-area projection gives
    # them within the UTM zone's own scale error (under 0.1 % here).
    numpy.testing.assert_allclose(peaks["AREA"], [w * h for w, h in sizes], rtol=1e-3)
    assert (peaks["status"] == "ok").all()
    holds_every_peak(peaks, designflood.study.decks(layer, TEMPLATES, FIELDS), tmp_path)
    # An area column of the table is taken as it is, not measured.
    given = layer.assign(area=[1.0, 2.0, 3.0, 4.0])
    measured = designflood.study(given, TEMPLATES, dict(FIELDS, area="AREA"))
    assert "AREA" not in measured and designflood.Deck(
        designflood.study.decks(given, TEMPLATES, dict(FIELDS, area="AREA"))[1]).jobs[0].basins[0].AREA == 2.0

    designflood.study.write_peaks(peaks, tmp_path / "peaks.gpkg")
    import geopandas
    back = geopandas.read_file(tmp_path / "peaks.gpkg", layer="peaks")
    assert back.geometry.geom_equals_exact(peaks.geometry, 1e-9).all()
    numpy.testing.assert_array_equal(back["peak_m3s_100"], peaks["peak_m3s_100"])
    assert list(back["status"]) == ["ok"] * 4


@gis
@pytest.mark.parametrize("change, message", [
    (lambda layer: type(layer)(layer.drop(columns="geometry"), geometry=list(layer.geometry)),
     "no coordinate reference system"),
    (lambda layer: layer.set_geometry(layer.geometry.representative_point()), "not polygons"),
])
def test_geometries_that_give_no_area_are_refused(change, message):
    with pytest.raises(ValueError, match=message):
        designflood.study(change(rectangles([(5.0, 4.0)])), TEMPLATES, FIELDS)


@gis
def test_the_command_writes_a_layer_of_a_layer(tmp_path):
    rectangles([(5.0, 4.0), (8.0, 8.0)]).to_file(tmp_path / "basins.gpkg", layer="basins", driver="GPKG")
    fields = ",".join(f"{c}={f}" for c, f in FIELDS.items())
    done = subprocess.run([sys.executable, "-m", "designflood.study", "basins.gpkg",
                           *[f"{m}={p}" for m, p in TEMPLATES.items()], "-o", "peaks.gpkg",
                           "--fields", fields], cwd=tmp_path, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    import geopandas
    back = geopandas.read_file(tmp_path / "peaks.gpkg", layer="peaks")
    assert len(back) == 2 and back["peak_m3s_100"].notna().all()
    numpy.testing.assert_allclose(back["AREA"], [20.0, 64.0], rtol=1e-3)


@gis
@pytest.mark.skipif(importlib.util.find_spec("matplotlib") is None, reason="no python3-matplotlib")
def test_the_gis_example_writes_its_layer_and_its_maps(tmp_path):
    done = subprocess.run([sys.executable, str(SOURCE / "examples" / "python" / "gis_study.py")],
                          cwd=tmp_path, capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, MPLBACKEND="Agg"))
    assert done.returncode == 0, done.stderr
    for name in ("gis_peak_100.png", "gis_k_100.png"):
        assert (tmp_path / name).read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
    import geopandas
    basins = geopandas.read_file(tmp_path / "gis_basins.gpkg", layer="basins")
    peaks = geopandas.read_file(tmp_path / "gis_peaks.gpkg", layer="peaks")
    assert len(peaks) == len(basins) == 12 and "area" not in basins
    assert peaks.geometry.geom_equals_exact(basins.geometry, 1e-9).all()
    assert (peaks["status"] == "ok").all() and (peaks["AREA"] > 0).all()


def test_without_geopandas_tables_work_and_a_layer_says_why_not(tmp_path):
    templates = {m: str(p) for m, p in TEMPLATES.items()}
    script = f"""
import sys
sys.modules["geopandas"] = None          # as where python3-geopandas is not installed
import designflood
templates = {templates!r}
fields = {dict(FIELDS, area_km2="AREA")!r}
peaks = designflood.study({str(TABLE)!r}, templates, fields)
print(len(peaks), (peaks["status"] == "ok").sum())
try:
    designflood.study("basins.gpkg", templates, fields)
except ImportError as e:
    print(e)
"""
    done = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, capture_output=True,
                          text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    counts, why = done.stdout.splitlines()
    assert counts == "300 300"
    assert why == ("reading the GIS layer 'basins.gpkg' needs geopandas (Debian: python3-geopandas), "
                   "which is not installed; a table (a DataFrame or a CSV file) needs nothing more")


def test_a_table_without_geometries_is_not_written_as_a_layer(tmp_path):
    peaks = designflood.study(pandas.read_csv(TABLE).head(3), TEMPLATES,
                              dict(FIELDS, area_km2="AREA"))
    with pytest.raises(ValueError, match="written as CSV"):
        designflood.study.write_peaks(peaks, tmp_path / "peaks.gpkg")
