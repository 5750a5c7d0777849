<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ne" sourcelanguage="ja">
<context>
    <name>PunchTexts</name>
    <message>
        <source>%1
出勤 %2 を記録しました。</source>
        <translation type="unfinished">%1
काम सुरु %2 दर्ता भयो।</translation>
    </message>
    <message>
        <source>%1
退勤 %2 を記録しました。本日の勤務 %3</source>
        <translation type="unfinished">%1
काम अन्त्य %2 दर्ता भयो। आजको काम %3</translation>
    </message>
    <message>
        <source>%1番目の欄の従業員</source>
        <translation type="unfinished">%1 नम्बर पङ्क्तिका कर्मचारी</translation>
    </message>
    <message>
        <source>%1さん</source>
        <translation type="unfinished">%1</translation>
    </message>
    <message>
        <source>%1の今回の勤務は%2時間を超えています。退勤のし忘れかもしれないため、オーナーが確認するよう勤務記録に印を付けました。勤務時間は打刻のとおりに記録しています。</source>
        <translation type="unfinished">%1 को यो पटकको काम %2 घण्टाभन्दा लामो भयो। काम अन्त्य थिच्न बिर्सिएको हुन सक्छ, त्यसैले मालिकले जाँच गर्न चिन्ह लगाइएको छ। समय थिचेअनुसार नै दर्ता गरिएको छ।</translation>
    </message>
    <message>
        <source>%1の出勤時刻「%2」を読み取れませんでした。退勤と勤務日数は記録しましたが、この勤務の時間は0分としています。オーナーがこの勤務の時間を手で修正する必要があります。</source>
        <translation type="unfinished">%1 को काम सुरु समय &quot;%2&quot; पढ्न सकिएन। काम अन्त्य र कामको दिन दर्ता भयो, तर यो कामलाई 0 मिनेट गनिएको छ। मालिकले यसको समय सच्याउनुपर्छ।</translation>
    </message>
    <message>
        <source>出勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">काम सुरु दर्ता भयो, तर हाजिरी फाइलमा लेख्न सकिएन।</translation>
    </message>
    <message>
        <source>退勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">काम अन्त्य दर्ता भयो, तर हाजिरी फाइलमा लेख्न सकिएन।</translation>
    </message>
    <message>
        <source>%1：有給休暇は年5日以上取ることになっています。%2までに、あと%3日です。</source>
        <translation type="unfinished">%1: हरेक वर्ष कम्तीमा ५ दिन तलबी बिदा लिनुपर्छ। %2 सम्म अझै %3 दिन बिदा लिन बाँकी छ।</translation>
    </message>
    <message>
        <source>%1、今週はすでに%2働いています。留学生が働けるのは週%3時間までです。</source>
        <translation type="unfinished">%1, तपाईंले यो हप्ता पहिले नै %2 काम गरिसक्नुभएको छ। विद्यार्थीले हप्तामा %3 घण्टासम्म मात्र काम गर्न पाउँछन्।</translation>
    </message>
    <message>
        <source>修正依頼</source>
        <translation type="unfinished">सच्याउने अनुरोध</translation>
    </message>
    <message>
        <source>%1
直してほしい打刻と、本当の時刻、理由を入れてください。オーナーが確かめるまで、記録は変わりません。</source>
        <translation type="unfinished">%1
सच्याउनुपर्ने पन्च छान्नुहोस्, साँचो समय र कारण लेख्नुहोस्। मालिकले जाँच नगरेसम्म रेकर्ड बदलिँदैन।</translation>
    </message>
    <message>
        <source>出勤</source>
        <translation type="unfinished">काम सुरु</translation>
    </message>
    <message>
        <source>退勤</source>
        <translation type="unfinished">काम अन्त्य</translation>
    </message>
    <message>
        <source>本当の時刻</source>
        <translation type="unfinished">साँचो समय</translation>
    </message>
    <message>
        <source>理由</source>
        <translation type="unfinished">कारण</translation>
    </message>
    <message>
        <source>依頼する</source>
        <translation type="unfinished">पठाउनुहोस्</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation type="unfinished">रद्द</translation>
    </message>
    <message>
        <source>理由を入れてください。</source>
        <translation type="unfinished">कारण लेख्नुहोस्।</translation>
    </message>
    <message>
        <source>これから先の時刻は依頼できません。</source>
        <translation type="unfinished">अझै नआएको समयको अनुरोध गर्न सकिँदैन।</translation>
    </message>
    <message>
        <source>%1
修正依頼を受け付けました。オーナーが確かめます。</source>
        <translation type="unfinished">%1
सच्याउने अनुरोध प्राप्त भयो। मालिकले जाँच गर्नुहुनेछ।</translation>
    </message>
</context>
</TS>
