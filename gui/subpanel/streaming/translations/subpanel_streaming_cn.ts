<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SubStreamingMain</name>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>完整</translation>
    </message>
    <message>
        <source>Stream Key</source>
        <translation>串流密钥</translation>
    </message>
    <message>
        <source>Import..</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Encode Presets</source>
        <translation>编码预设</translation>
    </message>
    <message>
        <source>High Bandwidth-Flash</source>
        <translation>高带宽-Flash</translation>
    </message>
    <message>
        <source>Midium Bandwidth-Flash</source>
        <translation>中带宽-Flash</translation>
    </message>
    <message>
        <source>Low Bandwidth-Flash</source>
        <translation>低带宽-Flash</translation>
    </message>
    <message>
        <source> Container : </source>
        <translation> 容器 : </translation>
    </message>
    <message>
        <source> Total Bit Rate : </source>
        <translation> 总码率 : </translation>
    </message>
    <message>
        <source> Video</source>
        <translation> 视频</translation>
    </message>
    <message>
        <source> Codec : </source>
        <translation> 编码 : </translation>
    </message>
    <message>
        <source> Bit Rate : </source>
        <translation> 码率 : </translation>
    </message>
    <message>
        <source> Frame Rate : </source>
        <translation> 帧率 : </translation>
    </message>
    <message>
        <source> Frame Size : </source>
        <translation> 画面尺寸 : </translation>
    </message>
    <message>
        <source> Audio</source>
        <translation> 音频</translation>
    </message>
    <message>
        <source> Sample Bit : </source>
        <translation> 采样率 : </translation>
    </message>
    <message>
        <source>Streaming</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>VOD REC</source>
        <translation>VOD 录制</translation>
    </message>
    <message>
        <source>VOD File Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Video Source</source>
        <translation>视频源</translation>
    </message>
    <message>
        <source>Audio Source</source>
        <translation>音频源</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>SubStreamingDialog</name>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
