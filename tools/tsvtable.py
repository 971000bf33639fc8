"""Reading of the system's tables under tools/tables: tab-separated rows
under a header line; blank lines and lines that start with "#" are passed
over."""


class TableError(Exception):
    pass


def read_tsv(path, columns):
    """Answers the rows as (line number, {column: cell}); raises TableError
    when the header is not the given columns or a row has another number of
    cells."""
    rows = []
    header_seen = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if not header_seen:
                if cells != columns:
                    raise TableError(f"{path}:{number}: header must be {columns}")
                header_seen = True
                continue
            if len(cells) != len(columns):
                raise TableError(f"{path}:{number}: {len(cells)} cells, {len(columns)} expected")
            rows.append((number, dict(zip(columns, cells))))
    if not header_seen:
        raise TableError(f"{path}: no header")
    return rows
