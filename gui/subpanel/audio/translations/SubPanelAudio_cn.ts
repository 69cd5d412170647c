<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AudioAccessFilterMain</name>
    <message>
        <source>High Cut (8kHz)</source>
        <translation>高频剪切(8kHz)</translation>
    </message>
    <message>
        <source>Low Cut (100Hz)</source>
        <translation>低频剪切(100Hz)</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
</context>
<context>
    <name>AudioAccessInputMain</name>
    <message>
        <source>Trim</source>
        <translation>微调</translation>
    </message>
</context>
<context>
    <name>AudioAccessLimitterMain</name>
    <message>
        <source>Limitter(100:1)</source>
        <translation>限幅器(100:1)</translation>
    </message>
    <message>
        <source>Compressor(2:1)</source>
        <translation>压缩器(2:1)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>门限</translation>
    </message>
    <message>
        <source>Reduction Meter</source>
        <translation>下降表</translation>
    </message>
</context>
<context>
    <name>AudioAccessEqMain</name>
    <message>
        <source>High Freq</source>
        <translation>高频</translation>
    </message>
    <message>
        <source>High Level</source>
        <translation>高电平</translation>
    </message>
    <message>
        <source>Middle Freq</source>
        <translation>中频</translation>
    </message>
    <message>
        <source>Middle Level</source>
        <translation>中电平</translation>
    </message>
    <message>
        <source>Low Freq</source>
        <translation>低频</translation>
    </message>
    <message>
        <source>Low Level</source>
        <translation>低电平</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
</context>
</TS>
