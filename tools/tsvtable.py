"""Reading of the system's tables under tools/tables (tab-separated rows
under a header line; blank lines and lines that start with "#" are passed
over), and the helpers the generators share to write C++ from them."""


class TableError(Exception):
    pass


def read_tsv(path, columns, optional=()):
    """Answers the rows as (line number, {column: cell}); raises TableError
    when the header is not the given columns (followed by the optional
    ones, all or the first few of them) or a row has another number of
    cells. A row may leave out the optional cells at its end; they read as
    empty."""
    rows = []
    header_seen = False
    named = list(columns) + list(optional)
    header = len(named)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if not header_seen:
                if len(cells) < len(columns) or cells != named[: len(cells)]:
                    raise TableError(f"{path}:{number}: header must be {named}")
                header = len(cells)
                header_seen = True
                continue
            if not len(columns) <= len(cells) <= header:
                raise TableError(f"{path}:{number}: {len(cells)} cells, {len(columns)} expected")
            cells += [""] * (len(named) - len(cells))
            rows.append((number, dict(zip(named, cells))))
    if not header_seen:
        raise TableError(f"{path}: no header")
    return rows


def c_string(text):
    """The text as a C++ string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_if_changed(path, text):
    """Writes the file only when its text differs, so that an unchanged
    generated header does not rebuild its users."""
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
