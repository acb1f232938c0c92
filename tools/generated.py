"""Writing the files a content tool makes: whole or not at all, or comparing them with --check."""

import os


def write_or_compare(path, data, check):
    """Writes `data` to `path` through a temporary file, or with `check` only compares.

    Returns False when checking finds the file missing or different.
    """
    if check:
        try:
            with open(path, "rb") as f:
                return f.read() == data
        except OSError:
            return False
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return True
