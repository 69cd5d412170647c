<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SubRecordingMain</name>
    <message>
        <source>Video Source</source>
        <translation>视频源</translation>
    </message>
    <message>
        <source>Audio Source</source>
        <translation>音频源</translation>
    </message>
    <message>
        <source>Bit Rate</source>
        <translation>比特率</translation>
    </message>
    <message>
        <source>Remaining Time</source>
        <translation>剩余时间</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Time Code Mode</source>
        <translation>时间码模式</translation>
    </message>
    <message>
        <source>System Time Codes</source>
        <translation>系统时间码</translation>
    </message>
    <message>
        <source>Start Time Preset</source>
        <translation>开始时间预设</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>显示模式</translation>
    </message>
    <message>
        <source>Time Code</source>
        <translation>时间码</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>持续时间</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>REC</source>
        <translation>录制</translation>
    </message>
</context>
</TS>
