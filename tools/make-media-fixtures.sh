#!/bin/sh
# Makes the tiny media files the media tests read (tests/media/data): one
# second of ffmpeg's synthetic test pattern and a sine tone, nothing taken
# from elsewhere. The files are committed; run this only to make them again
# (needs ffmpeg, which the build and the tests do not).
set -eu
out=${1:-"$(dirname "$0")/../tests/media/data"}
mkdir -p "$out"
video="-f lavfi -i testsrc=size=160x120:rate=10:duration=1"
tone="-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1"
common="-y -loglevel error"
clean="-map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact"
# AVI: MPEG-4 video with PCM sound (the library has no codec string for PCM).
ffmpeg $common $video $tone -c:v mpeg4 -q:v 10 -c:a pcm_s16le -ac 1 -ar 8000 $clean "$out/tiny.avi"
# Matroska: H.264 video with Vorbis sound in stereo.
ffmpeg $common $video $tone -c:v libx264 -preset veryfast -crf 40 -pix_fmt yuv420p -c:a libvorbis -ac 2 $clean "$out/tiny.mkv"
# MP4 without sound.
ffmpeg $common $video -c:v libx264 -preset veryfast -crf 40 -pix_fmt yuv420p $clean "$out/video-only.mp4"
# Sound only: AAC in an MP4 container.
ffmpeg $common $tone -c:a aac -b:a 64k $clean "$out/audio-only.m4a"
ls -l "$out"
