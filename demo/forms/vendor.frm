                                                        @D
@2
@3
@4 @5

Dear @2,

Our payments to you this year come to @8. Please confirm this amount
and your tax identification number (@7) so that we can prepare the
year-end forms.

Vendor number: ~1        Type: ~9
