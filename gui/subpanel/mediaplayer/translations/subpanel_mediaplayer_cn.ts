<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SubMediaPlayerWidget</name>
    <message>
        <source>Player</source>
        <translation>播放器</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>文件名:</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>期限</translation>
    </message>
    <message>
        <source>Remain</source>
        <translation>剩余</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Codec: </source>
        <translation>编解码器: </translation>
    </message>
    <message>
        <source>Frame Rate: </source>
        <translation>帧率: </translation>
    </message>
    <message>
        <source>Frame Size: </source>
        <translation>帧大小: </translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Sample Rate: </source>
        <translation>采样速率: </translation>
    </message>
    <message>
        <source>No media player input: add Media Player to the main panel&apos;s input list to play.</source>
        <translation>没有媒体播放器输入：请在主面板的输入列表中添加媒体播放器后再播放。</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
</context>
</TS>
