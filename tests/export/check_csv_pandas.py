"""Loads CSV files of the program with pandas, as a client would, and checks
that every column reads with the type docs/csv-format.md gives it.

    check_csv_pandas.py FILE.csv... [--title TITLE]

Exit status 0 when every file loads as documented, 1 otherwise, 77 when
pandas is not installed (python3-pandas, for Debian's /usr/bin/python3)."""
import sys

try:
    import pandas as pd
except ImportError:
    print("pandas is not installed for this python3 (apt-get install python3-pandas)")
    sys.exit(77)

INTEGERS = ["job", "basin", "method", "return_period_years", "step"]
FLOATS = ["time_h", "coefficient", "value"]
QUANTITIES = {"input", "effective_rainfall", "unit_hydrograph", "flood_discharge", "flood_peak",
              "kajiyama_peak", "rational_peak"}


def check(path, title):
    frame = pd.read_csv(path)  # UTF-8 is pandas' default: a bad byte fails here
    problems = []
    for column in INTEGERS:
        if str(frame[column].dtype) != "int64":
            problems.append(f"{column} reads as {frame[column].dtype}, not int64")
    for column in FLOATS:
        if str(frame[column].dtype) != "float64":
            problems.append(f"{column} reads as {frame[column].dtype}, not float64")
    if set(frame["quantity"]) - QUANTITIES:
        problems.append(f"unknown quantities {set(frame['quantity']) - QUANTITIES}")
    inputs = frame[frame["quantity"] == "input"]
    for (job, basin), rows in frame.groupby(["job", "basin"]):
        if (inputs[(inputs["job"] == job) & (inputs["basin"] == basin)]).empty:
            problems.append(f"job {job} basin {basin} has no input rows")
    uh = frame[frame["quantity"] == "unit_hydrograph"]
    if (uh["return_period_years"] != 0).any():
        problems.append("a unit-hydrograph row has a return period")
    if title is not None and set(frame["title"]) != {title}:
        problems.append(f"titles {set(frame['title'])!r}, not {title!r}")
    for p in problems:
        print(f"{path}: {p}")
    return not problems


def main():
    args = sys.argv[1:]
    title = None
    if "--title" in args:
        k = args.index("--title")
        title = args[k + 1]
        del args[k:k + 2]
    ok = all([check(path, title) for path in args])
    print(f"{len(args)} CSV file(s) {'load' if ok else 'do not load'} as documented")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
