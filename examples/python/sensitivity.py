#!/usr/bin/env python3
"""How the flood peaks of the sample's METHOD 1 basin answer its curve number.

    sensitivity.py [--plot PNG] [--peaks CSV]

The first job of examples/sample.dat (the Nakayasu basin of the Kawa River)
is run with the SCS excess on (card S1 "1 CN") for CN from 50 to 95, all
decks side by side with designflood.run_many; the peak discharge of each
return period is plotted against CN.
"""

import argparse
import json
import pathlib

import designflood

SAMPLE = pathlib.Path(__file__).resolve().parents[1] / "sample.dat"
CURVE_NUMBERS = range(50, 96)


def job_one(sample_text):
    """The sample's first job alone, as a deck's JSON form."""
    form = json.loads(designflood.Deck(sample_text).to_json())
    form["jobs"] = form["jobs"][:1]
    form["NJOB"] = 1
    return json.dumps(form)


def deck_with_curve_number(first_job, cn):
    """The job with its storm asking for the SCS excess with curve number CN."""
    deck = designflood.Deck.from_json(first_job, "cn%d.dat" % cn)
    storm = deck.jobs[0].storm
    storm.ISCS = 1
    storm.CN = cn
    return deck


def peaks_by_curve_number(threads=None):
    first_job = job_one(SAMPLE.read_text())
    decks = [deck_with_curve_number(first_job, cn) for cn in CURVE_NUMBERS]
    import pandas
    frames = []
    for cn, result in zip(CURVE_NUMBERS, designflood.run_many(decks, threads=threads)):
        if isinstance(result, designflood.Error):
            raise result
        peaks = result.peaks[["return_period", "time_h", "peak_m3s"]].copy()
        peaks.insert(0, "cn", cn)
        frames.append(peaks)
    return pandas.concat(frames, ignore_index=True)


def plot(peaks, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(7, 4.5))
    for years, part in peaks.groupby("return_period"):
        ax.plot(part["cn"], part["peak_m3s"], marker="o", markersize=3, label=f"{years} years")
    ax.set_xlabel("SCS curve number CN")
    ax.set_ylabel("peak discharge (m3/s)")
    ax.set_title("Kawa River at Minami Bridge (Nakayasu): peak against CN")
    ax.legend(title="return period")
    ax.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--plot", default="sensitivity.png")
    parser.add_argument("--peaks", default="sensitivity_peaks.csv")
    args = parser.parse_args()
    peaks = peaks_by_curve_number()
    peaks.to_csv(args.peaks, index=False)
    plot(peaks, args.plot)
    print(f"CN {CURVE_NUMBERS[0]} to {CURVE_NUMBERS[-1]}: {args.peaks}, {args.plot}")


if __name__ == "__main__":
    main()
