# The figures of a kind of key, as the key benchmarks print them (key_stats.sh): each as its
# median and, where the keys differ, its range.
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
