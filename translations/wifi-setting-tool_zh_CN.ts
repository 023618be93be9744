<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WifiSettingTool</name>
    <message>
        <source>Wi-Fi Setting Tool</source>
        <translation>Wi-Fi 设置工具</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP 地址：</translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>网关：</translation>
    </message>
    <message>
        <source>SSID:</source>
        <translation>SSID：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Set Wi-Fi</source>
        <translation>设置 Wi-Fi</translation>
    </message>
    <message>
        <source>!</source>
        <translation>！</translation>
    </message>
    <message>
        <source>Please input all items!</source>
        <translation>请填写所有项目！</translation>
    </message>
    <message>
        <source>Items must not contain line breaks or control characters!</source>
        <translation>各项不得包含换行符或控制字符！</translation>
    </message>
    <message>
        <source>Items must not contain broken characters (text that is not valid Unicode)!</source>
        <translation>各项不得包含损坏的字符（不是有效 Unicode 的文本）！</translation>
    </message>
    <message>
        <source>Check the settings</source>
        <translation>检查设置</translation>
    </message>
    <message>
        <source>Send anyway?</source>
        <translation>仍要发送吗？</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Printer:</source>
        <translation>打印机：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Please choose the printer!</source>
        <translation>请选择打印机！</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>正在发送…</translation>
    </message>
    <message>
        <source>Sending… %1 s</source>
        <translation>正在发送… %1 秒</translation>
    </message>
    <message>
        <source>Sent to the printer at %1 (%2).</source>
        <translation>已于 %1 发送到打印机（%2）。</translation>
    </message>
    <message>
        <source>Sent to the printer at %1.</source>
        <translation>已于 %1 发送到打印机。</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>未发送：%1</translation>
    </message>
    <message>
        <source>the printer did not take the settings (is it connected and switched on?)</source>
        <translation>打印机未接受这些设置（是否已连接并开机？）</translation>
    </message>
    <message>
        <source>Still sending</source>
        <translation>仍在发送</translation>
    </message>
    <message>
        <source>The printer has not finished taking the settings (for %1 s). Close anyway? The settings may not have reached it.</source>
        <translation>打印机尚未接收完这些设置（已 %1 秒）。仍要关闭吗？设置可能没有送达打印机。</translation>
    </message>
    <message>
        <source>USB printer (%1)</source>
        <translation>USB 打印机（%1）</translation>
    </message>
    <message>
        <source>USB: %1 (%2)</source>
        <translation>USB：%1（%2）</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Serial: %1</source>
        <translation>串口：%1</translation>
    </message>
    <message>
        <source>IP: &apos;%1&apos; was sent to %2 at %3; two printers with one address cannot both be reached.</source>
        <translation>IP 地址：“%1”已于 %3 发送到 %2；两台打印机使用同一地址时无法同时访问。</translation>
    </message>
    <message>
        <source>IP: &apos;%1&apos; is not an IPv4 address (four numbers from 0 to 255).</source>
        <translation>IP 地址：“%1”不是 IPv4 地址（应为四个 0 到 255 之间的数字）。</translation>
    </message>
    <message>
        <source>IP: &apos;%1&apos; is the address of the network %2 itself, not of a device in it.</source>
        <translation>IP 地址：“%1”是网络 %2 本身的地址，而不是其中某台设备的地址。</translation>
    </message>
    <message>
        <source>IP: &apos;%1&apos; is the broadcast address of the network %2, not of a device in it.</source>
        <translation>IP 地址：“%1”是网络 %2 的广播地址，而不是其中某台设备的地址。</translation>
    </message>
    <message>
        <source>Netmask: &apos;%1&apos; is not an IPv4 address (four numbers from 0 to 255).</source>
        <translation>子网掩码：“%1”不是 IPv4 地址（应为四个 0 到 255 之间的数字）。</translation>
    </message>
    <message>
        <source>Netmask: 0.0.0.0 leaves no network at all.</source>
        <translation>子网掩码：0.0.0.0 不构成任何网络。</translation>
    </message>
    <message>
        <source>Netmask: &apos;%1&apos; is not a netmask (its bits must be ones, then zeros).</source>
        <translation>子网掩码：“%1”不是有效的子网掩码（其二进制位必须先全为 1，后全为 0）。</translation>
    </message>
    <message>
        <source>Gateway: &apos;%1&apos; is not an IPv4 address (four numbers from 0 to 255).</source>
        <translation>网关：“%1”不是 IPv4 地址（应为四个 0 到 255 之间的数字）。</translation>
    </message>
    <message>
        <source>Gateway: &apos;%1&apos; is the printer&apos;s own address.</source>
        <translation>网关：“%1”是打印机自己的地址。</translation>
    </message>
    <message>
        <source>Gateway: &apos;%1&apos; is not in the printer&apos;s network %2.</source>
        <translation>网关：“%1”不在打印机所在的网络 %2 中。</translation>
    </message>
    <message>
        <source>SSID: %1 bytes; a network name has at most 32 bytes.</source>
        <translation>SSID：%1 字节；网络名称最多 32 字节。</translation>
    </message>
    <message>
        <source>SSID: &apos;%1&apos; starts with a blank, which becomes part of the network name.</source>
        <translation>SSID：“%1”以空格开头，空格会成为网络名称的一部分。</translation>
    </message>
    <message>
        <source>SSID: &apos;%1&apos; ends with a blank, which becomes part of the network name.</source>
        <translation>SSID：“%1”以空格结尾，空格会成为网络名称的一部分。</translation>
    </message>
    <message>
        <source>SSID: &apos;%1&apos; starts and ends with a blank, which become part of the network name.</source>
        <translation>SSID：“%1”的开头和结尾都有空格，空格会成为网络名称的一部分。</translation>
    </message>
    <message>
        <source>Password: the passphrase starts with a blank, which becomes part of it.</source>
        <translation>密码：密码以空格开头，空格会成为密码的一部分。</translation>
    </message>
    <message>
        <source>Password: the passphrase ends with a blank, which becomes part of it.</source>
        <translation>密码：密码以空格结尾，空格会成为密码的一部分。</translation>
    </message>
    <message>
        <source>Password: the passphrase starts and ends with a blank, which become part of it.</source>
        <translation>密码：密码的开头和结尾都有空格，空格会成为密码的一部分。</translation>
    </message>
    <message>
        <source>Password: a WPA passphrase holds only printable ASCII characters (no letters with accents, no other scripts).</source>
        <translation>密码：WPA 密码只能包含可打印的 ASCII 字符（不能有带重音的字母，也不能有其他文字）。</translation>
    </message>
    <message>
        <source>Password: a WPA passphrase has 8 to 63 characters (or is a key of exactly 64 hexadecimal digits).</source>
        <translation>密码：WPA 密码须为 8 到 63 个字符（或恰好 64 位十六进制数字的密钥）。</translation>
    </message>
    <message>
        <source>IP: &apos;%1&apos; has a number with a leading zero, which some devices read as octal; write %2 if it is meant as decimal.</source>
        <translation>IP 地址：“%1”中有以 0 开头的数字，某些设备会按八进制读取；如果指的是十进制，请写作 %2。</translation>
    </message>
    <message>
        <source>Netmask: &apos;%1&apos; has a number with a leading zero, which some devices read as octal; write %2 if it is meant as decimal.</source>
        <translation>子网掩码：“%1”中有以 0 开头的数字，某些设备会按八进制读取；如果指的是十进制，请写作 %2。</translation>
    </message>
    <message>
        <source>Gateway: &apos;%1&apos; has a number with a leading zero, which some devices read as octal; write %2 if it is meant as decimal.</source>
        <translation>网关：“%1”中有以 0 开头的数字，某些设备会按八进制读取；如果指的是十进制，请写作 %2。</translation>
    </message>
    <message>
        <source>IP: holds a double quote (&quot;), which ends the value early for the printer.</source>
        <translation>IP 地址：包含双引号（&quot;），打印机读到它时会提前结束该值。</translation>
    </message>
    <message>
        <source>Netmask: holds a double quote (&quot;), which ends the value early for the printer.</source>
        <translation>子网掩码：包含双引号（&quot;），打印机读到它时会提前结束该值。</translation>
    </message>
    <message>
        <source>Gateway: holds a double quote (&quot;), which ends the value early for the printer.</source>
        <translation>网关：包含双引号（&quot;），打印机读到它时会提前结束该值。</translation>
    </message>
    <message>
        <source>SSID: holds a double quote (&quot;), which ends the value early for the printer.</source>
        <translation>SSID：包含双引号（&quot;），打印机读到它时会提前结束该值。</translation>
    </message>
    <message>
        <source>Password: holds a double quote (&quot;), which ends the value early for the printer.</source>
        <translation>密码：包含双引号（&quot;），打印机读到它时会提前结束该值。</translation>
    </message>
    <message>
        <source>no thread could be started for the send</source>
        <translation>无法启动发送线程</translation>
    </message>
    <message>
        <source>USB printer (port %1)</source>
        <translation>USB 打印机（端口 %1）</translation>
    </message>
    <message>
        <source>USB: %1 (port %2)</source>
        <translation>USB：%1（端口 %2）</translation>
    </message>
    <message>
        <source>Waiting for %1 to answer on the network… %2 s</source>
        <translation>正在等待 %1 在网络上应答… %2 秒</translation>
    </message>
    <message>
        <source>%1 answers on the network (%2 s after the send).</source>
        <translation>%1 已在网络上应答（发送后 %2 秒）。</translation>
    </message>
    <message>
        <source>%1 did not answer within %2 s: check the network name and passphrase; some printers join only after they are switched off and on.</source>
        <translation>%1 在 %2 秒内没有应答：请检查网络名称和密码；有些打印机要关机再开机后才会加入网络。</translation>
    </message>
    <message>
        <source>This computer is not on %1 and cannot see whether the printer joins.</source>
        <translation>这台计算机不在 %1 网络中，无法看到打印机是否加入网络。</translation>
    </message>
    <message>
        <source>Something already answered at %1 before the send, so this computer cannot tell the printer from it and does not watch for it.</source>
        <translation>发送前 %1 上已有设备应答，这台计算机无法将打印机与该设备区分开，因此不等待打印机应答。</translation>
    </message>
    <message>
        <source>Something already answers at %1 on this network; if it is not this printer, two devices will share one address.</source>
        <translation>此网络中 %1 上已有设备应答；如果不是这台打印机，两台设备将共用一个地址。</translation>
    </message>
    <message>
        <source>No printer is connected</source>
        <translation>未连接打印机</translation>
    </message>
    <message>
        <source>No printer is connected. Connect the printer by USB and switch it on. A serial port is listed only where this computer has one: a USB serial adapter counts once it is plugged in.</source>
        <translation>未连接打印机。请用 USB 连接打印机并开机。只有这台计算机有串口时才会列出串口：USB 串口适配器插上后即算。</translation>
    </message>
    <message>
        <source>No USB printer is connected: connect one, or choose a serial port</source>
        <translation>未连接 USB 打印机：请连接一台，或选择串口</translation>
    </message>
    <message>
        <source>No USB printer is connected: connect one and switch it on, or choose the serial port the printer is on.</source>
        <translation>未连接 USB 打印机：请连接一台并开机，或选择打印机所连接的串口。</translation>
    </message>
    <message>
        <source>Sent out through the serial port %1 at %2 (%3); the port cannot tell whether a printer took the settings.</source>
        <translation>已于 %2 经串口 %1 发出（%3）；串口无法得知打印机是否收到了设置。</translation>
    </message>
    <message>
        <source>Sent out through the serial port %1 at %2; the port cannot tell whether a printer took the settings.</source>
        <translation>已于 %2 经串口 %1 发出；串口无法得知打印机是否收到了设置。</translation>
    </message>
    <message>
        <source>Save record…</source>
        <translation>保存记录…</translation>
    </message>
    <message>
        <source>Save record</source>
        <translation>保存记录</translation>
    </message>
    <message>
        <source>Add to the file?</source>
        <translation>添加到文件？</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>CSV 文件</translation>
    </message>
    <message>
        <source>%1 already holds lines. Add this session&apos;s rows not saved there yet (%2) to its end, or replace the file with the whole record?</source>
        <translation>%1 中已有内容。要将本次尚未保存到该文件的记录（%2 条）添加到文件末尾，还是用全部记录替换该文件？</translation>
    </message>
    <message>
        <source>Add to the end</source>
        <translation>添加到末尾</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Record saved to %1.</source>
        <translation>记录已保存到 %1。</translation>
    </message>
    <message>
        <source>Record not saved to %1: %2</source>
        <translation>记录未能保存到 %1：%2</translation>
    </message>
</context>
</TS>
