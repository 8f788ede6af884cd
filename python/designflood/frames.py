"""DataFrames of a run's results, from the blocks the run hands over: one
two-dimensional array a kind (int64, float64, str), a column a line, with
the places of its columns.

A frame is assembled from those very arrays as pandas keeps a frame inside
(a block a kind), without a copy: a result's frame then costs a few
microseconds, not the fifty of building it column by column.  Where this
pandas keeps its frames otherwise, the frame is built from its columns.
"""

_RENAMED = {"return_period_years": "return_period"}
_LAYOUTS = {}  # (layout, value name) -> columns, names, places, placements


def _assembler():
    try:
        import numpy
        import pandas
        from pandas._libs.internals import BlockPlacement
        from pandas.core.internals import BlockManager
        from pandas.core.internals.blocks import get_block_type
    except ImportError:
        return None

    rows = {}  # n -> RangeIndex(n): an Index never changes, so frames share it
    kinds = {}  # dtype -> the class of its blocks (int64, float64, object)

    def block(values, places):
        kind = kinds.get(values.dtype)
        if kind is None:
            kind = kinds[values.dtype] = get_block_type(values.dtype)
        return kind(values, ndim=2, placement=places)

    def assemble(columns, blocks, n):
        made = tuple(block(values, places) for values, places in blocks)
        index = rows.get(n)
        if index is None:
            index = rows[n] = pandas.RangeIndex(n)
        manager = BlockManager(made, [columns, index], verify_integrity=False)
        return pandas.DataFrame(manager)
    assemble.places = lambda p: BlockPlacement(numpy.asarray(p, dtype=numpy.intp))
    # Tried once on a small frame: any pandas that does not take it is
    # given its frames column by column.
    try:
        names = pandas.Index(["a", "b"])
        ints = numpy.zeros((1, 2), numpy.int64)
        texts = numpy.array([["x", "y"]], dtype=object)
        frame = assemble(names, [(ints, assemble.places([0])), (texts, assemble.places([1]))], 2)
        if list(frame["b"]) != ["x", "y"] or frame["a"].dtype != numpy.int64:
            return None
    except Exception:  # noqa: BLE001 (any failure means: not this pandas)
        return None
    return assemble


# The assembler, found out at the first frame (pandas is imported then, not
# with the package).
_UNKNOWN = object()
_ASSEMBLE = [_UNKNOWN]


def _layout(bits, value_name):
    """A layout's columns (its Index, renamed for a quantity's frame), the
    places of each kind among them, and their BlockPlacements (made at the
    first frame of the layout)."""
    key = (bits, value_name)
    layout = _LAYOUTS.get(key)
    if layout is None:
        import pandas
        from . import _core
        names, *places = _core.frame_layout(bits)
        shown = [value_name if n == "value" and value_name else
                 _RENAMED.get(n, n) if value_name else n for n in names]
        layout = _LAYOUTS[key] = (pandas.Index(shown), names, places, {})
    return layout


def frame_of(blocks, value_name=None):
    """The DataFrame of a run's blocks; a quantity's (`value_name` given)
    with its value and its return period renamed."""
    bits, ints, reals, texts = blocks
    columns, _, places, placements = _layout(bits, value_name)
    assemble = _ASSEMBLE[0]
    if assemble is _UNKNOWN:
        assemble = _ASSEMBLE[0] = _assembler()
    if assemble is not None:
        if not placements:
            placements.update({kind: assemble.places(where)
                               for kind, where in enumerate(places) if where})
        parts = [(values, placements[kind])
                 for kind, values in enumerate((ints, reals, texts)) if kind in placements]
        return assemble(columns, parts, ints.shape[1])
    import pandas
    by_place = _by_place(blocks, places)
    return pandas.DataFrame({columns[k]: by_place[k] for k in range(len(columns))}, copy=False)


def _by_place(blocks, places):
    by_place = {}
    for values, where in zip(blocks[1:], places):
        for line, place in enumerate(where):
            by_place[place] = values[line]
    return by_place


def columns_of(blocks):
    """The columns of a run's blocks by the CSV's names (a line of a block
    each, no copy), for a caller that wants no frame."""
    _, names, places, _ = _layout(blocks[0], None)
    return {names[place]: values for place, values in _by_place(blocks, places).items()}
