<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>PunchTexts</name>
    <message>
        <source>%1
出勤 %2 を記録しました。</source>
        <translation type="unfinished">%1
Clock-in at %2 recorded.</translation>
    </message>
    <message>
        <source>%1
退勤 %2 を記録しました。本日の勤務 %3</source>
        <translation type="unfinished">%1
Clock-out at %2 recorded. Worked today: %3</translation>
    </message>
    <message>
        <source>%1番目の欄の従業員</source>
        <translation type="unfinished">the employee in row %1</translation>
    </message>
    <message>
        <source>%1さん</source>
        <translation type="unfinished">%1</translation>
    </message>
    <message>
        <source>%1の今回の勤務は%2時間を超えています。退勤のし忘れかもしれないため、オーナーが確認するよう勤務記録に印を付けました。勤務時間は打刻のとおりに記録しています。</source>
        <translation type="unfinished">This shift of %1 ran longer than %2 hours. The clock-out may have been forgotten, so the shift is marked for the owner to check. The time is recorded as punched.</translation>
    </message>
    <message>
        <source>%1の出勤時刻「%2」を読み取れませんでした。退勤と勤務日数は記録しましたが、この勤務の時間は0分としています。オーナーがこの勤務の時間を手で修正する必要があります。</source>
        <translation type="unfinished">The clock-in time &quot;%2&quot; of %1 could not be read. The clock-out and the day are recorded, but this shift counts 0 minutes. The owner must correct its time.</translation>
    </message>
    <message>
        <source>出勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">The clock-in is recorded, but it could not be written to the attendance log file.</translation>
    </message>
    <message>
        <source>退勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">The clock-out is recorded, but it could not be written to the attendance log file.</translation>
    </message>
    <message>
        <source>%1：有給休暇は年5日以上取ることになっています。%2までに、あと%3日です。</source>
        <translation type="unfinished">%1: at least 5 days of paid leave are to be taken each year. %3 days are left to take by %2.</translation>
    </message>
    <message>
        <source>%1、今週はすでに%2働いています。留学生が働けるのは週%3時間までです。</source>
        <translation type="unfinished">%1, you have already worked %2 this week. A student may work up to %3 hours a week.</translation>
    </message>
    <message>
        <source>修正依頼</source>
        <translation type="unfinished">Correction request</translation>
    </message>
    <message>
        <source>%1
直してほしい打刻と、本当の時刻、理由を入れてください。オーナーが確かめるまで、記録は変わりません。</source>
        <translation type="unfinished">%1
Choose the punch to correct, enter the real time and the reason. The records stay as they are until the owner checks.</translation>
    </message>
    <message>
        <source>出勤</source>
        <translation type="unfinished">Clock-in</translation>
    </message>
    <message>
        <source>退勤</source>
        <translation type="unfinished">Clock-out</translation>
    </message>
    <message>
        <source>本当の時刻</source>
        <translation type="unfinished">Real time</translation>
    </message>
    <message>
        <source>理由</source>
        <translation type="unfinished">Reason</translation>
    </message>
    <message>
        <source>依頼する</source>
        <translation type="unfinished">Send</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation type="unfinished">Cancel</translation>
    </message>
    <message>
        <source>理由を入れてください。</source>
        <translation type="unfinished">Please enter the reason.</translation>
    </message>
    <message>
        <source>これから先の時刻は依頼できません。</source>
        <translation type="unfinished">A time still to come cannot be requested.</translation>
    </message>
    <message>
        <source>%1
修正依頼を受け付けました。オーナーが確かめます。</source>
        <translation type="unfinished">%1
Your correction request is taken. The owner will check it.</translation>
    </message>
</context>
</TS>
