#!/usr/bin/env python3
"""Compares the recorder's 24-bit channel files with the emulation's 16-bit stereo PCM test data: channel
c of the recording must be channel c of the PCM (from its start, going round at its end), each sample
widened with a zero low-order byte. Prints "OK <samples>" or the first difference."""
import sys


def main(pcm_path, *channel_paths):
    pcm = open(pcm_path, 'rb').read()
    frames = len(pcm) // 4
    for c, path in enumerate(channel_paths):
        data = open(path, 'rb').read()
        if len(data) % 3:
            print('channel %d: %d bytes is not whole 24-bit samples' % (c, len(data)))
            return 1
        n = len(data) // 3
        for i in range(n):
            j = (i % frames) * 4 + 2 * c
            want = bytes([0, pcm[j], pcm[j + 1]])
            got = data[3 * i:3 * i + 3]
            if got != want:
                print('channel %d sample %d: %s, want %s' % (c, i, got.hex(), want.hex()))
                return 1
    print('OK %d' % (len(open(channel_paths[0], 'rb').read()) // 3))
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
