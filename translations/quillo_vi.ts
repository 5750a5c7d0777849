<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="ja">
<context>
    <name>PunchTexts</name>
    <message>
        <source>%1
出勤 %2 を記録しました。</source>
        <translation type="unfinished">%1
Đã ghi giờ vào làm %2.</translation>
    </message>
    <message>
        <source>%1
退勤 %2 を記録しました。本日の勤務 %3</source>
        <translation type="unfinished">%1
Đã ghi giờ tan làm %2. Hôm nay làm %3</translation>
    </message>
    <message>
        <source>%1番目の欄の従業員</source>
        <translation type="unfinished">nhân viên ở dòng %1</translation>
    </message>
    <message>
        <source>%1さん</source>
        <translation type="unfinished">%1</translation>
    </message>
    <message>
        <source>%1の今回の勤務は%2時間を超えています。退勤のし忘れかもしれないため、オーナーが確認するよう勤務記録に印を付けました。勤務時間は打刻のとおりに記録しています。</source>
        <translation type="unfinished">Ca làm này của %1 dài hơn %2 giờ. Có thể đã quên bấm tan làm, nên ca này được đánh dấu để chủ cửa hàng kiểm tra. Thời gian được ghi đúng như lúc bấm.</translation>
    </message>
    <message>
        <source>%1の出勤時刻「%2」を読み取れませんでした。退勤と勤務日数は記録しましたが、この勤務の時間は0分としています。オーナーがこの勤務の時間を手で修正する必要があります。</source>
        <translation type="unfinished">Không đọc được giờ vào làm &quot;%2&quot; của %1. Đã ghi giờ tan làm và ngày làm, nhưng ca này được tính 0 phút. Chủ cửa hàng cần sửa lại thời gian.</translation>
    </message>
    <message>
        <source>出勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">Đã ghi giờ vào làm, nhưng không ghi được vào tệp chấm công.</translation>
    </message>
    <message>
        <source>退勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">Đã ghi giờ tan làm, nhưng không ghi được vào tệp chấm công.</translation>
    </message>
    <message>
        <source>%1：有給休暇は年5日以上取ることになっています。%2までに、あと%3日です。</source>
        <translation type="unfinished">%1: mỗi năm cần nghỉ phép có lương ít nhất 5 ngày. Còn %3 ngày cần nghỉ trước %2.</translation>
    </message>
    <message>
        <source>%1、今週はすでに%2働いています。留学生が働けるのは週%3時間までです。</source>
        <translation type="unfinished">%1, tuần này bạn đã làm việc %2. Du học sinh chỉ được làm tối đa %3 giờ mỗi tuần.</translation>
    </message>
    <message>
        <source>修正依頼</source>
        <translation type="unfinished">Yêu cầu sửa</translation>
    </message>
    <message>
        <source>%1
直してほしい打刻と、本当の時刻、理由を入れてください。オーナーが確かめるまで、記録は変わりません。</source>
        <translation type="unfinished">%1
Chọn lần bấm cần sửa, nhập giờ thật và lý do. Bản ghi không đổi cho đến khi chủ cửa hàng kiểm tra.</translation>
    </message>
    <message>
        <source>出勤</source>
        <translation type="unfinished">Vào làm</translation>
    </message>
    <message>
        <source>退勤</source>
        <translation type="unfinished">Tan làm</translation>
    </message>
    <message>
        <source>本当の時刻</source>
        <translation type="unfinished">Giờ thật</translation>
    </message>
    <message>
        <source>理由</source>
        <translation type="unfinished">Lý do</translation>
    </message>
    <message>
        <source>依頼する</source>
        <translation type="unfinished">Gửi</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation type="unfinished">Thôi</translation>
    </message>
    <message>
        <source>理由を入れてください。</source>
        <translation type="unfinished">Hãy nhập lý do.</translation>
    </message>
    <message>
        <source>これから先の時刻は依頼できません。</source>
        <translation type="unfinished">Không thể yêu cầu một giờ chưa đến.</translation>
    </message>
    <message>
        <source>%1
修正依頼を受け付けました。オーナーが確かめます。</source>
        <translation type="unfinished">%1
Đã nhận yêu cầu sửa. Chủ cửa hàng sẽ kiểm tra.</translation>
    </message>
</context>
</TS>
