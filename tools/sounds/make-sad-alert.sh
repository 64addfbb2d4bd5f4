#!/bin/sh
# Makes resources/sounds/sad-alert.mp3, the sound of an alert on distracting time: two soft falling
# tones (A4 then F4), 0.7 s, mono. Needs sox and lame (not needed to build the program, which ships
# the result).
set -eu
out="$(dirname "$0")/../../resources/sounds/sad-alert.mp3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 22050 -c 1 -b 16 "$work/first.wav" synth 0.30 sine 440 fade q 0.02 0.30 0.12 vol 0.5
sox -n -r 22050 -c 1 -b 16 "$work/second.wav" synth 0.40 sine 349.23 fade q 0.02 0.40 0.25 vol 0.5
sox "$work/first.wav" "$work/second.wav" "$work/both.wav"
lame --quiet -m m -b 48 --resample 22.05 --tt "sad-alert" --ta "Zentalo" "$work/both.wav" "$out"
