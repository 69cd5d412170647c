#!/usr/bin/python3
"""Independent reader of the switcher-board frames the back-end's encoders build.

Input: lines "<case> <frame hex>". Every frame must be whole: 01 02, a big-endian length word equal to
the frame length - 6, the ids of a known family, 00 00, bytes 2 to the checksum adding up to 0 modulo
256, 0x03 last. Some cases' bodies are also computed here from their values (BCD dates and times,
big-endian floats and 16-bit words) and compared.
--any: the input need not hold the computed cases.
Prints "CHECK OK <n>" when everything holds, else one line per fault and exit status 1.
"""
import struct
import sys

FAMILIES = {(0x01, 0x50, 0x20): "switcher", (0x02, 0x50, 0x30): "audio", (0x04, 0x50, 0x40): "camera",
            (0x06, 0x50, 0x60): "utility"}


def bcd(v):
    return (v // 10) * 16 + v % 10


def words(*ws):
    return b"".join(struct.pack(">I", w) for w in ws)


# Bodies computed here from the values the C++ cases use.
EXPECTED = {
    "utility_time_2019_12_31_23_59_58": words(2, (bcd(23) << 16) | (bcd(59) << 8) | bcd(58),
                                              (bcd(19) << 16) | (bcd(12) << 8) | bcd(31)),
    "utility_time_2000_01_02_03_04_05": words(2, (bcd(3) << 16) | (bcd(4) << 8) | bcd(5),
                                              (bcd(0) << 16) | (bcd(1) << 8) | bcd(2)),
    "utility_main_panel_25": words(1, 0, 255),
    "utility_main_panel_0": words(1, 0, 5),
    "utility_sub_panel_5": words(1, 1, 66),
    "utility_gpio_0x1f": words(4, 0x0F),
    "switch_joystick_size_1_0": bytes([0x03, 0x08, 0x01, 0xD9, 0x48, 0x28]) + struct.pack(">f", 1.0),
    "switch_joystick_posx_minus_12_5": bytes([0x03, 0x08, 0x00, 0xD8, 0x48, 0x50]) + struct.pack(">f", -12.5),
    "switch_key_analog_0x1234": bytes([0x03, 0x05, 0x01, 0xE6, 0x98]) + struct.pack(">H", 0x1234),
    "switch_rsz_analog_16383": bytes([0x03, 0x06, 0x00, 0xD8, 0x68, 0x1A]) + struct.pack(">H", 16383),
    "switch_logo_position_400": bytes([0x03, 0x05, 0x01, 0xF5, 0x8F]) + struct.pack(">H", 400),
}


def main(argv):
    faults = []
    n = 0
    seen = set()
    paths = [a for a in argv[1:] if not a.startswith("--")]
    with open(paths[0]) as f:
        for line in f:
            if not line.strip():
                continue
            case, hex_text = line.split()
            frame = bytes.fromhex(hex_text)
            n += 1
            seen.add(case)
            if len(frame) < 11:
                faults.append("%s: shorter than a frame" % case)
                continue
            dle, stx, length, prt, send, recv, req, res = struct.unpack(">BBHBBBBB", frame[:9])
            if (dle, stx) != (1, 2):
                faults.append("%s: start bytes" % case)
            if length != len(frame) - 6:
                faults.append("%s: length word %d for a frame of %d" % (case, length, len(frame)))
            if (prt, send, recv) not in FAMILIES:
                faults.append("%s: unknown ids" % case)
            if (req, res) != (0, 0):
                faults.append("%s: request bytes" % case)
            if sum(frame[2:-1]) % 256 != 0:
                faults.append("%s: checksum" % case)
            if frame[-1] != 3:
                faults.append("%s: end byte" % case)
            body = frame[9:-2]
            if case in EXPECTED and body != EXPECTED[case]:
                faults.append("%s: body %s, computed %s" % (case, body.hex(), EXPECTED[case].hex()))
    for case in EXPECTED:
        if "--any" not in argv and case not in seen:
            faults.append("%s: not in the input" % case)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("CHECK OK %d" % n)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
