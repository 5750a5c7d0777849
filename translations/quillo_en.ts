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
        <source>出退勤記録ファイルには、記録されなかった打刻が残っています。</source>
        <translation type="unfinished">A punch that was not recorded is left in the attendance log file.</translation>
    </message>
</context>
</TS>
