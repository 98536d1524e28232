#!/usr/bin/env python3
# Makes the star pictures of the HTML export templates:
#   tools/make-export-stars.py resources/app/Templates/Html
# Writes star01.gif .. star10.gif: five star slots, n/2 filled, a half for odd n.
import math, struct, sys
W, H, S = 80, 16, 16
def star_poly(cx, cy, r1, r2):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = r1 if k % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
def inside(x, y, poly):
    c = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]; xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c
def lzw_uncompressed(pixels):
    codes = [256]
    run = 0
    for p in pixels:
        if run == 254:
            codes.append(256); run = 0
        codes.append(p); run += 1
    codes.append(257)
    out = bytearray(); acc = 0; bits = 0
    for c in codes:
        acc |= c << bits; bits += 9
        while bits >= 8:
            out.append(acc & 255); acc >>= 8; bits -= 8
    if bits: out.append(acc & 255)
    return bytes(out)
def gif(pixels):
    palette = bytes([255,255,255, 245,180,0, 200,200,200, 160,112,0])
    data = b'GIF89a' + struct.pack('<HHBBB', W, H, 0x81, 0, 0) + palette
    data += b'\x21\xf9\x04\x01\x00\x00\x00\x00'  # transparency: index 0
    data += b'\x2c' + struct.pack('<HHHHB', 0, 0, W, H, 0) + b'\x08'
    lz = lzw_uncompressed(pixels)
    for i in range(0, len(lz), 255):
        chunk = lz[i:i+255]
        data += bytes([len(chunk)]) + chunk
    return data + b'\x00\x3b'
for n in range(1, 11):
    px = []
    for y in range(H):
        for x in range(W):
            slot = x // S
            poly = star_poly(slot * S + 7.5, 8.5, 7.5, 3.2)
            if not inside(x + 0.5, y + 0.5, poly):
                px.append(0); continue
            filled = 2 * slot + 2 <= n or (2 * slot + 1 == n and (x % S) < S // 2)
            px.append(1 if filled else 2)
    open(sys.argv[1] + '/star%02d.gif' % n, 'wb').write(gif(px))
