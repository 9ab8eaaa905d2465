<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="da">
<context>
    <name>Afbryd</name>
    <message>
        <source>Afbryd</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
