"""The display snapshot's client side: the request for the screen's picture
on port 85 of the service protocol (inside the monitor tunnel, port 89) and
the picture taken out of the answer's frames."""
import struct
import zlib

TUNNEL_PORT = 89
SNAPSHOT_PORT = 85


def frame(port, payload):
    """One frame of the service protocol, ending its datagram: port, reserved
    byte, last-frame flag, 32-bit length, payload."""
    return struct.pack("<BBBI", port, 0, 1, len(payload)) + payload


def request():
    return frame(TUNNEL_PORT, frame(SNAPSHOT_PORT, struct.pack("<i", 0)))


def read_picture(next_datagram):
    """(width, height, [0x00RRGGBB ...] row by row) from the datagrams
    next_datagram() answers as (port, payload)."""
    tunnel, picture = b"", b""
    while True:
        port, payload = next_datagram()
        if port != TUNNEL_PORT:
            continue
        tunnel += payload
        while len(tunnel) >= 7:
            inner, _reserved, last, length = struct.unpack("<BBBI", tunnel[:7])
            if len(tunnel) < 7 + length:
                break
            chunk, tunnel = tunnel[7:7 + length], tunnel[7 + length:]
            if inner != SNAPSHOT_PORT:
                continue
            picture += chunk
            if last:
                _flags, bits, width, height, _key = struct.unpack("<BBHHI", picture[:10])
                if bits != 32:
                    raise ValueError(f"a {bits}-bit picture; only 32-bit ones are read")
                pixels = zlib.decompress(picture[10:])
                count = width * height
                return width, height, list(struct.unpack(f"<{count}I", pixels[:count * 4]))


def png(width, pixels, text=()):
    """The PNG file of a picture of 0x00RRGGBB pixels, with text chunks of
    (key, value)."""
    import uifaces
    rows = [[((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels[y:y + width]]
            for y in range(0, len(pixels), width)]
    return uifaces.png(rows, text)
