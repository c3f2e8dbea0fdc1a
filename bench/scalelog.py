# A copy of a saved log whose records area is repeated `times` times: .evtx
# chunks as they are (the file header counting them), .evt records renumbered.
#   python3 scalelog.py SOURCE DESTINATION TIMES
import struct, sys, zlib
src, dst, times = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = open(src, "rb").read()
if data[:8] == b"ElfFile\0":
    header, chunks = bytearray(data[:4096]), data[4096:4096 + (len(data) - 4096) // 65536 * 65536]
    count = len(chunks) // 65536 * times
    struct.pack_into("<QQ", header, 8, 0, count - 1)
    struct.pack_into("<H", header, 42, count & 0xFFFF)
    struct.pack_into("<I", header, 124, zlib.crc32(bytes(header[:120])) & 0xFFFFFFFF)
    open(dst, "wb").write(bytes(header) + chunks * times)
else:
    size, start, end, current, oldest = struct.unpack_from("<I12xIIII", data, 0)
    records, out, number = data[start:end], bytearray(), oldest
    for _ in range(times):
        at = 0
        while at + 8 <= len(records):
            length = struct.unpack_from("<I", records, at)[0]
            rec = bytearray(records[at:at + length])
            struct.pack_into("<I", rec, 8, number)
            out += rec
            number += 1
            at += length
    header = bytearray(data[:size])
    struct.pack_into("<IIII", header, 16, size, size + len(out), number, oldest)
    struct.pack_into("<I", header, 32, size + len(out) + 40)
    eof = bytearray(data[end:end + 40])
    struct.pack_into("<IIII", eof, 20, size, size + len(out), number, oldest)
    open(dst, "wb").write(bytes(header) + bytes(out) + bytes(eof))
