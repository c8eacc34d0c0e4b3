                                                        @D
@1
@2
@3
@4 @5

Dear @7,

Our records show your interest in this property as @8%. Please
check your tax identification number, @9, and tell us of any change
before the end of the year.

Sincerely,

The Management
