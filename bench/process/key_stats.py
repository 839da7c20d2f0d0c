# The figures of a kind of key, as the key benchmarks print them (key_stats.sh): each as its
# median and, where the keys differ, its range; and the start-up line of a run.
import statistics


def spread(values):
    low, high, mid = min(values), max(values), statistics.median(values)
    return f"{mid:g}" if low == high else f"{mid:g} ({low:g}-{high:g})"


def header(width):
    print(f"{'key':{width}} {'calls':>14} {'pixels written':>20} {'pixels changed':>20} "
          f"{'host us':>14}")


def row(name, got, width):
    print(f"{name:{width}} {spread([k['calls'] for k in got]):>14} "
          f"{spread([k['pixels_written'] for k in got]):>20} "
          f"{spread([k['pixels_changed'] for k in got]):>20} "
          f"{spread([k['host_us'] for k in got]):>14}")


def rows(groups, names, width):
    """A row for each name, in that order; a kind the run has no key of fails the benchmark."""
    for name in names:
        if not groups.get(name):
            raise SystemExit(f"no key of the kind {name!r} in the run")
        row(name, groups[name], width)


def startup(lines):
    start = next(line["startup"] for line in lines if "startup" in line)
    print(f"start-up to the first wait: {start['calls']} calls, "
          f"{start['pixels_written']} pixels written")
