#!/bin/sh
# Test media for the demuxers and decoders, made by ffmpeg into the folder given: H.264/AAC and
# MPEG-4/AAC MP4, 1080i MPEG-2 with 5.1 AC-3 in MPEG-TS, a MOV with TWOS PCM, and a 1080i MPEG-2 MXF
# with two PCM tracks written by dat2mxf from a dat file.
# usage: make_fixtures.sh ffmpeg ffprobe dat2mxf out-folder
set -e
FFMPEG=$1 FFPROBE=$2 DAT2MXF=$3 OUT=$4
mkdir -p "$OUT"
ff() { "$FFMPEG" -hide_banner -loglevel error -y "$@"; }
ff -f lavfi -i testsrc2=size=1920x1080:rate=30000/1001 -f lavfi -i sine=f=440:sample_rate=48000 -t 3 \
   -c:v libx264 -preset veryfast -g 30 -bf 2 -pix_fmt yuv420p -c:a aac -b:a 128k -ac 2 "$OUT/h264aac.mp4"
ff -f lavfi -i testsrc2=size=720x480:rate=25 -f lavfi -i sine=f=660:sample_rate=48000 -t 3 \
   -c:v mpeg4 -q:v 3 -g 25 -bf 1 -c:a aac -b:a 128k -ac 2 "$OUT/mpeg4aac.mp4"
ff -f lavfi -i testsrc2=size=1920x1080:rate=30000/1001 \
   -f lavfi -i "aevalsrc=sin(440*2*PI*t)|sin(550*2*PI*t)|sin(660*2*PI*t)|0.3*sin(50*2*PI*t)|sin(770*2*PI*t)|sin(880*2*PI*t):c=5.1:s=48000" \
   -t 3 -c:v mpeg2video -b:v 8M -g 15 -bf 2 -flags +ilme+ildct -top 1 -pix_fmt yuv420p -c:a ac3 -b:a 384k \
   -f mpegts "$OUT/mpeg2ac3.ts"
ff -f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine=f=440:sample_rate=48000 -t 3 \
   -c:v mpeg4 -c:a pcm_s16be -ac 2 -f mov "$OUT/twos.mov"
# The MXF: 60 frames of 1080i MPEG-2 at 29.97 with two mono 16-bit channels.
W="$OUT/mxfwork"
mkdir -p "$W"
ff -f lavfi -i testsrc2=size=1920x1080:rate=30000/1001 -frames:v 60 -c:v mpeg2video -b:v 35M -maxrate 35M \
   -minrate 35M -bufsize 17825792 -g 15 -bf 2 -flags +ilme+ildct+cgop -sc_threshold 1000000000 -top 1 \
   -pix_fmt yuv420p -f mpeg2video "$W/video.m2v"
"$FFPROBE" -v error -show_entries packet=size -of csv=p=0 "$W/video.m2v" > "$W/video.idx"
ff -f lavfi -i sine=f=440:sample_rate=48000 -t 3 -c:a pcm_s16le -ac 1 "$W/a1.wav"
ff -f lavfi -i sine=f=880:sample_rate=48000 -t 3 -c:a pcm_s16le -ac 1 "$W/a2.wav"
cat > "$W/clip.dat" <<DAT
primaryEssence=video.m2v
primaryEssenceIndex=video.idx
soundEssence=a1.wav;a2.wav
essenceFormat=2
editRate=30000/1001
bitRate=35000000
progressive=false
displayWidth=1920
displayHeight=540
videoLineMap=21,584
aspectRatio=16:9
profileAndLevel=0x44
closedGOP=true
maxGOP=15
channelCount=2
quantizationBits=16
audioSamplingRate=48000/1;48000/1
dropFrame=true
startTimecode=107892
duration=60
DAT
"$DAT2MXF" "$W/clip.dat" "$OUT/mpeg2pcm.mxf" > "$W/dat2mxf.log"
rm -rf "$W"
