<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>SubWindow</source>
        <translation>SubWindow</translation>
    </message>
</context>
<context>
    <name>SubMainWindow</name>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source>Title 1</source>
        <translation>字幕 1</translation>
    </message>
    <message>
        <source>Title 2</source>
        <translation>字幕 2</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>特效</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>台标</translation>
    </message>
    <message>
        <source>Logo1</source>
        <translation>台标1</translation>
    </message>
    <message>
        <source>Logo2</source>
        <translation>台标2</translation>
    </message>
    <message>
        <source>Streaming</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>Audio Mixer</source>
        <translation>调音台</translation>
    </message>
    <message>
        <source>The following characters cannot be entered.</source>
        <translation>不能输入以下字符。</translation>
    </message>
    <message>
        <source>You can only enter up to 1% characters.</source>
        <translation>最多只能输入1%个字符。</translation>
    </message>
</context>
<context>
    <name>SubPlaceholderPage</name>
    <message>
        <source>Audio Mixer</source>
        <translation>调音台</translation>
    </message>
    <message>
        <source>Media Player</source>
        <translation>媒体播放器</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>Streaming</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>文件管理</translation>
    </message>
    <message>
        <source>System Setup</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>特效</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>台标</translation>
    </message>
    <message>
        <source>Audio Access</source>
        <translation>音频通道</translation>
    </message>
    <message>
        <source>Camera Setup</source>
        <translation>摄像机设置</translation>
    </message>
    <message>
        <source>Tracking Setup</source>
        <translation>跟踪设置</translation>
    </message>
    <message>
        <source>Titler</source>
        <translation>字幕机</translation>
    </message>
</context>
</TS>
