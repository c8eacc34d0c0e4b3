                                                        @D

@2
@3    Unit @1
@4 @5

Dear @2,

Your lease of unit @1 (ending @17) is due for renewal. Your rent is @26 a
month; from the new lease it will be @26*N1.04, an increase of
@26*N0.04 a month. Your security deposit of @22 stays on file.

Balance today:        ~31
Rent and other fees:  ~26+27
Together:             ~31+26+27

Please call the office to sign the new lease.

Sincerely,

The Management
