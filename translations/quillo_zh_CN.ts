<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ja">
<context>
    <name>PunchTexts</name>
    <message>
        <source>%1
出勤 %2 を記録しました。</source>
        <translation type="unfinished">%1
已记录上班 %2。</translation>
    </message>
    <message>
        <source>%1
退勤 %2 を記録しました。本日の勤務 %3</source>
        <translation type="unfinished">%1
已记录下班 %2。今天工作 %3</translation>
    </message>
    <message>
        <source>%1番目の欄の従業員</source>
        <translation type="unfinished">第%1栏的员工</translation>
    </message>
    <message>
        <source>%1さん</source>
        <translation type="unfinished">%1</translation>
    </message>
    <message>
        <source>%1の今回の勤務は%2時間を超えています。退勤のし忘れかもしれないため、オーナーが確認するよう勤務記録に印を付けました。勤務時間は打刻のとおりに記録しています。</source>
        <translation type="unfinished">%1 本次工作超过了 %2 小时。可能忘记打下班卡，已标记请店主确认。工作时间按打卡记录。</translation>
    </message>
    <message>
        <source>%1の出勤時刻「%2」を読み取れませんでした。退勤と勤務日数は記録しましたが、この勤務の時間は0分としています。オーナーがこの勤務の時間を手で修正する必要があります。</source>
        <translation type="unfinished">无法读取 %1 的上班时间「%2」。已记录下班和出勤天数，但本次工作按0分钟计算。需要店主修改本次的工作时间。</translation>
    </message>
    <message>
        <source>出勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">已记录上班，但无法写入考勤记录文件。</translation>
    </message>
    <message>
        <source>退勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">已记录下班，但无法写入考勤记录文件。</translation>
    </message>
    <message>
        <source>%1：有給休暇は年5日以上取ることになっています。%2までに、あと%3日です。</source>
        <translation type="unfinished">%1：每年须休带薪年假5天以上。在%2之前，还需休%3天。</translation>
    </message>
    <message>
        <source>%1、今週はすでに%2働いています。留学生が働けるのは週%3時間までです。</source>
        <translation type="unfinished">%1，本周您已工作 %2。留学生每周最多只能工作 %3 小时。</translation>
    </message>
    <message>
        <source>修正依頼</source>
        <translation type="unfinished">更正申请</translation>
    </message>
    <message>
        <source>%1
直してほしい打刻と、本当の時刻、理由を入れてください。オーナーが確かめるまで、記録は変わりません。</source>
        <translation type="unfinished">%1
请选择要更正的打卡，输入实际时间和理由。店主确认之前，记录不会改变。</translation>
    </message>
    <message>
        <source>出勤</source>
        <translation type="unfinished">上班</translation>
    </message>
    <message>
        <source>退勤</source>
        <translation type="unfinished">下班</translation>
    </message>
    <message>
        <source>本当の時刻</source>
        <translation type="unfinished">实际时间</translation>
    </message>
    <message>
        <source>理由</source>
        <translation type="unfinished">理由</translation>
    </message>
    <message>
        <source>依頼する</source>
        <translation type="unfinished">提交</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation type="unfinished">取消</translation>
    </message>
    <message>
        <source>理由を入れてください。</source>
        <translation type="unfinished">请输入理由。</translation>
    </message>
    <message>
        <source>これから先の時刻は依頼できません。</source>
        <translation type="unfinished">不能申请尚未到来的时间。</translation>
    </message>
    <message>
        <source>%1
修正依頼を受け付けました。オーナーが確かめます。</source>
        <translation type="unfinished">%1
已收到更正申请。店主会进行确认。</translation>
    </message>
</context>
</TS>
