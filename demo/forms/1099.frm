
  PAYER'S name, street address, city, state and ZIP code
      @11
      @12
      @13

  PAYER'S Federal identification number   RECIPIENT'S identification number
      ~14                                 ~7

  RECIPIENT'S name, street address, city, state and ZIP code
      @2
      @3
      @4 @5

  Nonemployee compensation   ~8                    Form 1099-MISC   1988
  Vendor @1 (type @9), printed @D
  ---------------------------------------------------------------------------

